#include "longwork/window_work_runner.h"

#include <QWidget>

#include "longwork/long_work.h"
#include "longwork/window_thread.h"

bool WindowWorkRunner::run(const LongWork& description,
                           const std::function<void(ProgressSink&)>& work) {
  const bool open = window_.isVisible();
  // Input to the window is held back during the work, so only a close can hide it meanwhile.
  const auto closedMeanwhile = [&] { return open && !window_.isVisible(); };
  try {
    runLongWork(window_, description, work);
  } catch (...) {
    // A box after the window has gone would stand alone, and the program is ending.
    if (!closedMeanwhile()) throw;
  }
  return !closedMeanwhile();
}

void WindowWorkRunner::onCallerThread(const std::function<void()>& call) {
  callOnThreadOf(window_, call);
}
