#pragma once
// Long work of the window: a wizard's run or a key tool's engine call, run on one worker thread
// while the window waits for it.
//
// While the work runs, the window keeps repainting, the busy cursor is shown, and clicks, keys and
// shortcuts meant for the window are dropped (not queued: a click made while waiting must not
// run a command afterwards). When the work has lasted progressWindowDelay(), a small progress
// window of the main window appears: what is being done, the figures the work reports, the elapsed
// time with an estimate of the time left, and Cancel. Work that ends sooner shows nothing of it.
// The progress window is not modal: Qt drops the close of a window that a modal window blocks,
// and a close of the main window must still reach it; the input hold keeps the main window from
// taking any other input meanwhile.
//
// Cancel, and a close of the main window, only ask: they set the flag that the work polls through
// `ProgressSink::cancelRequested()`; the work decides how it ends (a wizard's run raises its
// RuntimeFailure saying it was cancelled, a prime search returns ENCRYPTDECRYPT_STOPPED). A close
// asked for during the work is carried out once the work has stopped, before runLongWork returns.
//
// A command that runs long work through the LongWorkRunner interface of the core gets this from
// WindowWorkRunner (longwork/window_work_runner.h). Called directly, for example:
//
//   const int16_t result = runLongWork(
//       window, {QStringLiteral("Calculate n"), QStringLiteral("Calculating n"),
//                ProgressShown::busyOnly, Stopping::notCancellable},
//       [&](ProgressSink&) { return engine.calcn(pqfile, nfile); });
//
// The engine's entry points that the work calls must be resolved on the window's thread first
// (EngineBinding::resolve), as the loader is not used from the worker.

#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "longwork/long_work_runner.h"
#include "longwork/progress_sink.h"

class QWidget;

// How long work runs before the progress window appears: a second, unless set otherwise (tests
// shorten it so that they need not wait for it).
std::chrono::milliseconds progressWindowDelay();
void setProgressWindowDelay(std::chrono::milliseconds delay);

namespace longwork_detail {
// Runs `work` on a worker thread while `window` waits; raises on this thread what `work` raised.
void run(QWidget& window, const LongWork& description,
         const std::function<void(ProgressSink&)>& work);
}  // namespace longwork_detail

// Runs `work(ProgressSink&)` on one worker thread while `window` waits in a local event loop, and
// returns its result. Call it on the window's thread. An exception thrown by `work` is raised
// again here, on the window's thread, after the worker has ended.
template <typename Work>
auto runLongWork(QWidget& window, const LongWork& description, Work&& work)
    -> std::invoke_result_t<Work&, ProgressSink&> {
  using Result = std::invoke_result_t<Work&, ProgressSink&>;
  if constexpr (std::is_void_v<Result>) {
    longwork_detail::run(window, description, [&](ProgressSink& sink) { work(sink); });
  } else {
    std::optional<Result> result;
    longwork_detail::run(window, description,
                         [&](ProgressSink& sink) { result.emplace(work(sink)); });
    return std::move(*result);
  }
}
