#pragma once
// keys BITS FOLDER [--e E]: a whole key set in one command. p and q are two distinct primes of
// BITS/2 bits from the engine's search, drawn again until n = p*q has exactly BITS bits and the
// engine finds d for E; n and d are the engine's calcn and calcdfrome, as Calculate n and Find d
// from e make them. Every file is made in a work folder inside FOLDER and renamed into place
// only when the set is complete, so that a failure or a stop leaves nothing. Raises
// RuntimeFailure.

#include <QStringList>
#include <optional>

#include "commands/command_context.h"

// The names of the four files of a set, in the order they are put in place.
const QStringList& keySetFileNames();

void keysCommand(CommandContext& context, const QStringList& arguments,
                 const std::optional<QString>& e);
