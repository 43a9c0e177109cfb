#pragma once
// The command line read into what to do. Only its form is checked here (the command, the number
// of arguments, the options); what the arguments hold is checked by the commands, with the
// window's checks.

#include <QString>
#include <QStringList>
#include <optional>

#include "failures/runtime_failure.h"

// A command line of the wrong form: the program prints the description and the usage, and ends
// with exit code 2.
class UsageError : public RuntimeFailure {
 public:
  using RuntimeFailure::RuntimeFailure;
};

struct ParsedCommand {
  enum class Answer {
    run,          // run `command`
    help,         // the whole help
    commandHelp,  // the help of `command`
    version
  };
  Answer answer = Answer::run;
  QString command;        // "prime", "n", "d", "encrypt", "decrypt" or "keys"
  QStringList arguments;  // the command's arguments, in order
  bool quiet = false;
  std::optional<QString> e;  // keys --e
};

// `arguments` without the program's name. Raises UsageError.
ParsedCommand parseCommandLine(const QStringList& arguments);
