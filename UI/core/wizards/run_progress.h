#pragma once
// How far a wizard's run has got, for a window that shows it, and the user's wish to stop it.
// A run calls both on its own thread, which need not be the window's: the runs touch no widget
// and no dialog.

#include <QString>
#include <QtGlobal>
#include <chrono>
#include <functional>

#include "failures/runtime_failure.h"

// The run-time failure that ends a run the user cancelled.
class RunCancelled : public RuntimeFailure {
 public:
  using RuntimeFailure::RuntimeFailure;
};

struct RunProgress {
  // Told the bytes of the run's file read so far and the file's size when the run began.
  std::function<void(qint64 bytesRead, qint64 fileSize)> report;
  // True ends the run with RunCancelled, saying that the user cancelled it.
  std::function<bool()> cancelRequested;
  // The observer hears from the run at most this often.
  std::chrono::milliseconds interval{50};
};

// A run's side of RunProgress: step() before each engine call, with the bytes read so far. With
// no observer a step costs one test. With one, the clock is read about once a millisecond, every
// so many steps as that takes (every step for an observer without pacing), so that the observer
// costs the run next to nothing and still hears from it, and can stop it, within its interval.
class ProgressPacer {
 public:
  // `cancelled` is the description of the failure that a cancel ends the run with.
  ProgressPacer(const RunProgress* progress, qint64 fileSize, QString cancelled);

  void step(qint64 bytesRead) {
    if (progress_ != nullptr && --stepsToClock_ == 0) paced(bytesRead);
  }

 private:
  void paced(qint64 bytesRead);

  const RunProgress* progress_;
  qint64 fileSize_;
  QString cancelled_;
  std::chrono::steady_clock::time_point lastReport_;
  std::chrono::steady_clock::time_point lastClock_;
  int stride_ = 1;  // steps from one read of the clock to the next
  int stepsToClock_ = 1;
};
