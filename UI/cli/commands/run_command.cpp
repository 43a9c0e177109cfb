/*
 * Picks the command function by name and maps how it ended to an exit code. Caught failures become
 * one line on standard error, and only then is a stop request looked at: a command that returns
 * normally gives 0 even if a stop was asked for meanwhile.
 */
#include "commands/run_command.h"

#include <cstdio>
#include <exception>

#include "commands/file_commands.h"
#include "commands/key_commands.h"
#include "commands/key_set.h"
#include "os/terminal/terminal.h"

namespace {

// A name that matches no branch runs nothing and ends as 0, so a new command needs its branch
// here.
void dispatch(CommandContext& context, const ParsedCommand& command) {
  const QString& name = command.command;
  const QStringList& arguments = command.arguments;
  if (name == u"prime") {
    primeCommand(context, arguments);
  } else if (name == u"n") {
    nCommand(context, arguments);
  } else if (name == u"d") {
    dCommand(context, arguments);
  } else if (name == u"encrypt") {
    encryptCommand(context, arguments);
  } else if (name == u"decrypt") {
    decryptCommand(context, arguments);
  } else if (name == u"keys") {
    keysCommand(context, arguments, command.e);
  }
}

// One line: a description that holds line breaks has them as spaces.
void printFailure(const QString& command, QString description) {
  // The pair goes first, so that CR LF becomes one space, not two.
  description.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  description.replace(u'\r', u' ').replace(u'\n', u' ');
  std::fprintf(stderr, "rsa-cli %s: %s\n", qPrintable(command), qPrintable(description));
}

}  // namespace

int runCommand(CommandContext& context, const ParsedCommand& command) {
  try {
    dispatch(context, command);
    return 0;
  } catch (const RuntimeFailure& failure) {
    printFailure(command.command, failure.description());
  } catch (const std::exception& failure) {
    printFailure(command.command, QString::fromLocal8Bit(failure.what()));
  }
  // A stopped run ends in its error trap, as Cancel ends it in the window.
  return engine::stopRequested() ? engine::stopExitCode() : 1;
}
