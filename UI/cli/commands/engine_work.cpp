#include "commands/engine_work.h"

#include <chrono>
#include <future>
#include <thread>

#include "engine/engine_binding.h"
#include "terminal/stop_request.h"
#include "terminal/terminal_progress.h"
#include "wizards/run_progress.h"

namespace {

// How often the program looks for a stop request while an uncancellable call runs.
constexpr std::chrono::milliseconds stopLookInterval{50};

}  // namespace

int16_t searchPrime(CommandContext& context, int16_t bits, const QString& primefile,
                    const QString& what) {
  if (!context.engine.provides("findprimeprogress")) {
    return uncancellableCall(
        context, "findprime", what,
        [&engine = context.engine, bits, primefile] { return engine.findprime(bits, primefile); });
  }
  TerminalProgress progress(context.showProgress, what, TerminalProgress::Figures::candidates);
  const int16_t result = context.engine.findprimeprogress(
      bits, primefile, [&progress](uint64_t tested, uint64_t expected) {
        progress.report(tested, expected);
        return !stopRequested();
      });
  if (result == ENCRYPTDECRYPT_STOPPED && stopRequested()) {
    throw RunCancelled(QStringLiteral("The search for a prime of %1 bits was stopped; nothing "
                                      "was written")
                           .arg(bits));
  }
  return result;
}

int16_t uncancellableCall(CommandContext& context, const char* entryPoint, const QString& what,
                          std::function<int16_t()> call) {
  context.engine.resolve({entryPoint});
  TerminalProgress progress(context.showProgress, what, TerminalProgress::Figures::none);
  std::packaged_task<int16_t()> task(std::move(call));
  std::future<int16_t> result = task.get_future();
  std::thread worker(std::move(task));
  while (result.wait_for(stopLookInterval) != std::future_status::ready) {
    progress.tick();
    if (stopRequested()) {
      worker.detach();
      throw RunCancelled(what + QStringLiteral(" was stopped"));
    }
  }
  worker.join();
  return result.get();
}

QString engineFailure(const QString& fixedText, const QString& doing) {
  return fixedText + QStringLiteral(": ") + doing;
}
