#pragma once
// The key tools' engine calls as long work (longwork/long_work_runner.h): the caller stays alive
// while the engine computes, and its runner may show what is being done.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class EngineBinding;
class LongWorkRunner;

// Calculate n and Find d from e: one engine call, `entryPoint`, that cannot be stopped part way,
// so its progress display has a busy bar and a greyed Cancel. Raises RuntimeFailure when the
// engine or the entry point is missing, before anything runs. nullopt when the program ended
// during the call.
std::optional<int16_t> runKeyToolCall(LongWorkRunner& runner, EngineBinding& engine,
                                      const char* entryPoint, const QString& title,
                                      const QString& what, const std::function<int16_t()>& call);

// Generate prime's search for a prime of `bits` bits into `primefile`: the engine's result, or
// nullopt when the user cancelled and the search stopped with nothing written (which `cancelled`,
// where given, then tells), or the program ended during the search. The progress display shows the
// candidates tested of the number expected. An engine without the reporting search runs findprime
// instead, which cannot be stopped part way.
std::optional<int16_t> searchPrime(LongWorkRunner& runner, EngineBinding& engine, int16_t bits,
                                   const QString& primefile, bool* cancelled = nullptr);
