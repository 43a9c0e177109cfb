#pragma once
// The key tools' engine calls as long work of the window (longwork/): the window stays alive
// while the engine computes, and after a second shows what is being done.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class EngineBinding;
class QWidget;

// Calculate n and Find d from e: one engine call, `entryPoint`, that cannot be stopped part way,
// so its progress window has a busy bar and a greyed Cancel. Raises RuntimeFailure when the
// engine or the entry point is missing, before anything runs.
int16_t runKeyToolCall(QWidget& window, EngineBinding& engine, const char* entryPoint,
                       const QString& title, const QString& what,
                       const std::function<int16_t()>& call);

// Generate prime's search for a prime of `bits` bits into `primefile`: the engine's result, or
// nullopt when the user cancelled and the search stopped with nothing written. The progress
// window shows the candidates tested of the number expected. An engine without the reporting
// search runs findprime instead, which cannot be stopped part way.
std::optional<int16_t> searchPrime(QWidget& window, EngineBinding& engine, int16_t bits,
                                   const QString& primefile);
