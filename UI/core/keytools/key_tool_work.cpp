/*
 * Wraps engine calls as work for a runner and carries their 16-bit result back through a captured
 * variable. Entry points are looked up before the run starts, since that belongs on the caller's
 * thread. An empty optional means there is no result to report.
 */
#include "keytools/key_tool_work.h"

#include "encryptdecrypt.h"
#include "engine/engine_binding.h"
#include "longwork/long_work_runner.h"

std::optional<int16_t> runKeyToolCall(LongWorkRunner& runner, EngineBinding& engine,
                                      const char* entryPoint, const QString& title,
                                      const QString& what, const std::function<int16_t()>& call) {
  engine.resolve({entryPoint});
  int16_t result = 0;
  if (!runner.run({title, what, ProgressShown::busyOnly, Stopping::notCancellable},
                  [&](ProgressSink&) { result = call(); })) {
    return std::nullopt;
  }
  return result;
}

std::optional<int16_t> searchPrime(LongWorkRunner& runner, EngineBinding& engine, int16_t bits,
                                   const QString& primefile, bool* cancelled) {
  const QString title = QStringLiteral("Generate prime");
  const QString what = QStringLiteral("Generating a prime of %1 bits").arg(bits);
  if (!engine.provides("findprimeprogress")) {
    return runKeyToolCall(runner, engine, "findprime", title, what,
                          [&] { return engine.findprime(bits, primefile); });
  }
  // The answer is not used: the lookup is made here because the work itself may run on a worker.
  engine.provides("lastfailure");
  int16_t result = 0;
  bool stoppedOnRequest = false;
  const bool finished = runner.run(
      {title, what, ProgressShown::candidates, Stopping::cancellable}, [&](ProgressSink& sink) {
        result =
            engine.findprimeprogress(bits, primefile, [&sink](uint64_t tested, uint64_t expected) {
              sink.reportCandidates(tested, expected);
              return !sink.cancelRequested();
            });
        // Both conditions count: a Cancel that comes after the last poll leaves a finished search
        // with its own result, and a stop nobody asked for is returned as a result too.
        stoppedOnRequest = result == ENCRYPTDECRYPT_STOPPED && sink.cancelRequested();
      });
  // The findprime path above returns without writing `cancelled`, so a caller sets it to false
  // first.
  if (cancelled != nullptr) *cancelled = finished && stoppedOnRequest;
  if (!finished || stoppedOnRequest) return std::nullopt;
  return result;
}
