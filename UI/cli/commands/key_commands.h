#pragma once
// prime, n and d: the key tools' engine calls, with the arguments in the engine's order and the
// paths as typed, as the window's key tools hand them over. Raise RuntimeFailure.

#include <QStringList>

#include "commands/command_context.h"

// prime BITS PRIMEFILE
void primeCommand(CommandContext& context, const QStringList& arguments);
// n PQFILE NFILE
void nCommand(CommandContext& context, const QStringList& arguments);
// d PQFILE EFILE DFILE
void dCommand(CommandContext& context, const QStringList& arguments);
