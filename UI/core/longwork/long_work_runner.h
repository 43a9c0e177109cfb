#pragma once
// Long work of a command (a wizard's run, a key tool's engine call) and who runs it. The commands
// say what the work is; a runner decides how its caller waits: the window runs it on a worker
// while it repaints and shows a progress window (UI/widgets/longwork/), a program without a window
// may simply run it.
//
// The engine's entry points that the work calls are resolved by the command first, on the
// caller's thread (EngineBinding::resolve), as the loader is not used from a worker.

#include <QString>
#include <functional>

#include "longwork/progress_sink.h"

// Which figures the work reports through its sink, and so what a progress display shows.
enum class ProgressShown {
  bytes,       // bytes read of the file's size, with a bar
  candidates,  // prime candidates tested of the number expected, with a bar
  busyOnly     // no figures: a bar that shows it is busy, and the elapsed time
};

// Whether the work polls for Cancel. Work that cannot stop part way shows a disabled Cancel.
enum class Stopping { cancellable, notCancellable };

struct LongWork {
  QString title;  // the progress window's title
  QString what;   // what is being done: "Encrypting notes.txt"
  ProgressShown shown = ProgressShown::busyOnly;
  Stopping stopping = Stopping::notCancellable;
};

class LongWorkRunner {
 public:
  virtual ~LongWorkRunner() = default;

  // Runs `work` to its end, telling it through the sink whether the user asked it to stop; raises
  // here what `work` raised. False when the program ends meanwhile (its window was closed during
  // the work): the command then ends without a word, and a failure of the work is dropped with it.
  virtual bool run(const LongWork& description, const std::function<void(ProgressSink&)>& work) = 0;

  // Runs `call` on the thread that called run(), while the work waits for it, and raises in the
  // work what `call` raised: the work hands over what the caller's side shows.
  virtual void onCallerThread(const std::function<void()>& call) = 0;
};
