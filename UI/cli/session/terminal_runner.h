#pragma once
// The runner of long work on a terminal: the work runs on a worker thread while the program's
// thread draws its progress line (terminal/terminal_progress.h) and watches for a stop request
// (os/terminal/terminal.h). A stop asks cancellable work to stop, as the window's Cancel does.
// Work that cannot stop part way (calcn, calcdfrome) is not waited for: the program runs its
// cleanup, says that it stopped and ends at once, while the engine is still computing. The
// engine writes each file whole and renames it into place, so nothing half-written is left.

#include <QString>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "longwork/long_work_runner.h"

class EngineBinding;

class TerminalRunner : public LongWorkRunner {
 public:
  // `command` names the command in the line a stop prints; `showProgress` draws the progress
  // line. `engine` tells the worker's last failure (lastFailure()).
  TerminalRunner(QString command, bool showProgress, EngineBinding& engine);

  bool run(const LongWork& description, const std::function<void(ProgressSink&)>& work) override;
  void onCallerThread(const std::function<void()>& call) override;

  // What the progress line says before the work's own words ("p: "), until changed.
  void setLabel(const QString& label) { label_ = label; }
  // Runs before the program ends on a stop during work that cannot stop part way: removes what
  // the command made. The stack is not unwound then.
  void setStopCleanup(std::function<void()> cleanup) { stopCleanup_ = std::move(cleanup); }

  // The engine's description of the last failed call of the last work, on the worker's thread,
  // where the engine keeps it: "" when its last call succeeded or the engine cannot say.
  const QString& lastFailure() const { return lastFailure_; }

 private:
  [[noreturn]] void endOnStop(const LongWork& description);
  // Runs the worker's pending call here, and hands what it raised back to the worker.
  void runPendingCall();

  QString command_;
  bool showProgress_;
  EngineBinding& engine_;
  QString label_;
  std::function<void()> stopCleanup_;
  QString lastFailure_;

  std::thread::id callerThread_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::condition_variable changed_;
  bool workDone_ = false;
  const std::function<void()>* pendingCall_ = nullptr;
  bool pendingCallDone_ = false;
  std::exception_ptr pendingCallFailure_;
};
