/*
 * Runs the key tools' engine calls through runLongWork and hands their answers back on the
 * window's thread. searchPrime uses the engine's reporting search where it is provided, and
 * otherwise falls back to runKeyToolCall with plain findprime, whose result is never nullopt.
 */
#include "keytools/key_tool_work.h"

#include "encryptdecrypt.h"
#include "engine/engine_binding.h"
#include "longwork/long_work.h"

int16_t runKeyToolCall(QWidget& window, EngineBinding& engine, const char* entryPoint,
                       const QString& title, const QString& what,
                       const std::function<int16_t()>& call) {
  // Resolved here, on the window's thread, before the worker starts, as the loader is not used
  // from the worker.
  engine.resolve({entryPoint});
  return runLongWork(window, {title, what, ProgressShown::busyOnly, Stopping::notCancellable},
                     [&](ProgressSink&) { return call(); });
}

std::optional<int16_t> searchPrime(QWidget& window, EngineBinding& engine, int16_t bits,
                                   const QString& primefile) {
  const QString title = QStringLiteral("Generate prime");
  const QString what = QStringLiteral("Generating a prime of %1 bits").arg(bits);
  if (!engine.provides("findprimeprogress")) {
    return runKeyToolCall(window, engine, "findprime", title, what,
                          [&] { return engine.findprime(bits, primefile); });
  }
  bool stoppedOnRequest = false;
  const int16_t result =
      runLongWork(window, {title, what, ProgressShown::candidates, Stopping::cancellable},
                  [&](ProgressSink& sink) {
                    const int16_t answer = engine.findprimeprogress(
                        bits, primefile, [&sink](uint64_t tested, uint64_t expected) {
                          sink.reportCandidates(tested, expected);
                          return !sink.cancelRequested();
                        });
                    // Both conditions are needed: a search that finished before it noticed Cancel
                    // keeps its result, and a stop without a cancel request is returned as an
                    // ordinary code.
                    stoppedOnRequest = answer == ENCRYPTDECRYPT_STOPPED && sink.cancelRequested();
                    return answer;
                  });
  if (stoppedOnRequest) return std::nullopt;
  return result;
}
