#pragma once
// The engine calls of the key commands as the terminal runs them: with their progress line, and
// ended by a stop request (stop_request.h) as the window's Cancel ends them.

#include <QString>
#include <cstdint>
#include <functional>

#include "commands/command_context.h"

// A search for a prime of `bits` bits into `primefile`, the engine's result. The progress line
// says `what` with the candidates tested. A stop request ends the search with nothing written
// and raises RunCancelled. An engine without the reporting search runs findprime instead, as an
// uncancellable call.
int16_t searchPrime(CommandContext& context, int16_t bits, const QString& primefile,
                    const QString& what);

// One engine call, `entryPoint`, that cannot be stopped part way (calcn, calcdfrome): it runs on
// a thread of its own while the program waits, so that a stop request is answered at once,
// raising RunCancelled. The call goes on meanwhile, so the program must then end without waiting
// for it (std::_Exit); `call` owns what it uses. The engine writes each file whole and renames it
// into place, so the call leaves no part of a file behind when the program ends meanwhile.
int16_t uncancellableCall(CommandContext& context, const char* entryPoint, const QString& what,
                          std::function<int16_t()> call);

// The description of a failure the engine reported by its result: the window's fixed text, then
// what was being done.
QString engineFailure(const QString& fixedText, const QString& doing);
