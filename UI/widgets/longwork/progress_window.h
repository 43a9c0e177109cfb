#pragma once
// The small window that long work shows once it has lasted its delay: Qt's progress dialog, its
// label telling what is being done, the figures the work reports, the elapsed time and the time
// left; a bar; and Cancel. It reads the work's sink a few times a second on the window's thread;
// it never runs the work itself.
//
// Unlike the stock dialog, Cancel (its button, Escape, the close box) only asks the work to stop:
// the window stays, saying so, until the work has ended, as the work still runs meanwhile.

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>
#include <functional>

#include "longwork/long_work.h"
#include "longwork/progress_figures.h"

class QPushButton;

class ProgressWindow : public QProgressDialog {
  Q_OBJECT

 public:
  // How often the figures are read and shown: often enough to look live, rarely enough to cost
  // the work nothing.
  static constexpr std::chrono::milliseconds refreshInterval{100};

  // Created hidden when the work starts; shows itself after progressWindowDelay(), then runs
  // `onShown`. `started` runs from the start of the work, so that the elapsed time counts the
  // delay.
  ProgressWindow(QWidget& owner, const LongWork& description, ProgressSink& sink,
                 const QElapsedTimer& started, std::function<void()> onShown);

  QPushButton* cancel = nullptr;

  // Reads the sink and shows its figures.
  void refresh();

 protected:
  void reject() override;
  void showEvent(QShowEvent* event) override;

 private:
  void requestCancel();

  LongWork description_;
  ProgressSink& sink_;
  const QElapsedTimer& started_;
  std::function<void()> onShown_;
  TimeLeftEstimate estimate_;
  QTimer refreshTimer_;
  bool cancelling_ = false;
};
