/*
 * Runs the work on a worker thread while the calling thread loops, drawing progress, serving calls
 * the worker hands back and looking for a stop. mutex_ and changed_ guard the hand-over: the
 * worker posts a pointer in pendingCall_ and blocks until the loop has run it. An exception
 * crosses in either direction as an exception_ptr.
 */
#include "session/terminal_runner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

#include "engine/engine_binding.h"
#include "os/terminal/terminal.h"
#include "terminal/terminal_progress.h"

namespace {

// How often the program's thread redraws the progress line and looks for a stop request.
constexpr std::chrono::milliseconds lookInterval{50};

TerminalProgress::Figures figuresOf(ProgressShown shown) {
  switch (shown) {
    case ProgressShown::bytes:
      return TerminalProgress::Figures::bytes;
    case ProgressShown::candidates:
      return TerminalProgress::Figures::candidates;
    case ProgressShown::busyOnly:
      break;
  }
  return TerminalProgress::Figures::none;
}

}  // namespace

TerminalRunner::TerminalRunner(QString command, bool showProgress, EngineBinding& engine)
    : command_(std::move(command)), showProgress_(showProgress), engine_(engine) {}

bool TerminalRunner::run(const LongWork& description,
                         const std::function<void(ProgressSink&)>& work) {
  // Resolved here: the loader is not used from the worker.
  engine_.provides("lastfailure");
  TerminalProgress progress(showProgress_, label_ + description.what, figuresOf(description.shown));
  ProgressSink sink;
  std::exception_ptr failure;
  QString lastFailure;
  {
    const std::lock_guard lock(mutex_);
    workDone_ = false;
  }
  std::thread worker([&] {
    try {
      work(sink);
    } catch (...) {
      failure = std::current_exception();
    }
    lastFailure = engine_.lastfailure();
    const std::lock_guard lock(mutex_);
    workDone_ = true;
    changed_.notify_all();
  });
  std::unique_lock lock(mutex_);
  while (!workDone_) {
    // Ends early for finished work or a posted call, otherwise after 50 ms, so that the line and
    // the stop check keep going while the worker is silent.
    changed_.wait_for(lock, lookInterval, [this] { return workDone_ || pendingCall_ != nullptr; });
    if (pendingCall_ != nullptr) {
      progress.erase();
      runPendingCall();
      continue;
    }
    const ProgressSink::Figures figures = sink.figures();
    progress.report(figures.done, figures.total);
    if (!engine::stopRequested()) continue;
    if (description.stopping == Stopping::notCancellable) {
      progress.erase();
      endOnStop(description);
    }
    // Asked again on each pass until the work returns.
    sink.requestCancel();
  }
  lock.unlock();
  // The join makes failure and lastFailure, written without the lock, readable here. It must come
  // before the rethrow, as destroying a joinable std::thread terminates the program.
  worker.join();
  lastFailure_ = lastFailure;
  if (failure) std::rethrow_exception(failure);
  return true;
}

void TerminalRunner::onCallerThread(const std::function<void()>& call) {
  if (std::this_thread::get_id() == callerThread_) {
    call();
    return;
  }
  std::unique_lock lock(mutex_);
  pendingCall_ = &call;
  pendingCallDone_ = false;
  changed_.notify_all();
  changed_.wait(lock, [this] { return pendingCallDone_; });
  // Cleared as it is taken, or the next call would raise it again.
  if (pendingCallFailure_) std::rethrow_exception(std::exchange(pendingCallFailure_, nullptr));
}

// run() holds mutex_ throughout, so the call must not start another run() on this runner.
void TerminalRunner::runPendingCall() {
  try {
    (*pendingCall_)();
  } catch (...) {
    pendingCallFailure_ = std::current_exception();
  }
  pendingCall_ = nullptr;
  pendingCallDone_ = true;
  changed_.notify_all();
}

void TerminalRunner::endOnStop(const LongWork& description) {
  if (stopCleanup_) stopCleanup_();
  std::fprintf(stderr, "rsa-cli %s: %s was stopped\n", qPrintable(command_),
               qPrintable(description.what));
  // std::_Exit need not flush the streams, and it runs no destructors.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(engine::stopExitCode());
}
