#pragma once
// encrypt and decrypt: the wizards' runs, on the same files and with the same checks (an output
// that names an input is refused, the output is held against other runs for the whole run, a
// stopped run removes its output). Raise RuntimeFailure.

#include <QStringList>

#include "commands/command_context.h"

// encrypt TEXTFILE EFILE NFILE CIPHERFILE
void encryptCommand(CommandContext& context, const QStringList& arguments);
// decrypt CIPHERFILE DFILE NFILE OUTPUTFILE; OUTPUTFILE "-" is standard output.
void decryptCommand(CommandContext& context, const QStringList& arguments);
