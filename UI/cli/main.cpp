// rsa-cli: every operation of the window from a terminal or a script, on the program's core and
// the engine alone, with no window system. Its commands run the window's runs, checks and
// engine calls, so that the same inputs give the same files.

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <memory>

#include "commandline/command_texts.h"
#include "commandline/parsed_command.h"
#include "commands/run_command.h"
#include "engine/engine_binding.h"
#include "filechooser/drive_table_source.h"
#include "os/libraries/shared_libraries.h"
#include "os/terminal/terminal.h"
#include "session/terminal_runner.h"

namespace {

void print(std::FILE* stream, const QString& text) {
  std::fputs(qPrintable(text), stream);
}

}  // namespace

int main(int argc, char* argv[]) {
  engine::restrictLibrarySearch();
  engine::catchStopSignals();
  const QCoreApplication application(argc, argv);
  ParsedCommand command;
  try {
    command = parseCommandLine(QCoreApplication::arguments().mid(1));
  } catch (const UsageError& error) {
    print(stderr, QStringLiteral("rsa-cli: %1\n").arg(error.description()) + usageText());
    return 2;
  }
  switch (command.answer) {
    case ParsedCommand::Answer::help:
      print(stdout, helpText());
      return 0;
    case ParsedCommand::Answer::commandHelp:
      print(stdout, commandHelpText(*commandText(command.command)));
      return 0;
    case ParsedCommand::Answer::version:
      print(stdout, versionText());
      return 0;
    case ParsedCommand::Answer::run:
      break;
  }
  EngineBinding engine(QStringLiteral("encryptdecrypt"), QCoreApplication::applicationDirPath());
  TerminalRunner runner(command.command, engine::standardErrorIsTerminal() && !command.quiet,
                        engine);
  CommandContext context{engine, machineDriveSource()->read(), runner};
  const int exitCode = runCommand(context, command);
  return exitCode;
}
