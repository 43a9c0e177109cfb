#pragma once
// The command's error trap: runs it and turns how it ended into the exit code, with the one line
// on standard error that a failure gets.

#include "commandline/parsed_command.h"
#include "commands/command_context.h"

// 0 when the command did its work; 1 after a failure, with "rsa-cli COMMAND: DESCRIPTION" on
// standard error; the stop's exit code (130, 143) when a stop request ended it.
int runCommand(CommandContext& context, const ParsedCommand& command);
