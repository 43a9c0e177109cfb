#pragma once
// The main window's runner of long work: the work runs on a worker while the window waits, as
// runLongWork describes (longwork/long_work.h).

#include "longwork/long_work_runner.h"

class QWidget;

class WindowWorkRunner : public LongWorkRunner {
 public:
  // `window` waits, busy, while the work runs; it must outlive the runner.
  explicit WindowWorkRunner(QWidget& window) : window_(window) {}

  // False when the window was closed during the work: it has then gone.
  bool run(const LongWork& description, const std::function<void(ProgressSink&)>& work) override;
  // On the window's thread, where it waits for the work.
  void onCallerThread(const std::function<void()>& call) override;

 private:
  QWidget& window_;
};
