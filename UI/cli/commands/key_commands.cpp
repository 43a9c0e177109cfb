#include "commands/key_commands.h"

#include "keytools/key_tools.h"
#include "session/answered_dialogs.h"
#include "session/flow_outcome.h"
#include "session/terminal_runner.h"

void primeCommand(CommandContext& context, const QStringList& arguments) {
  AnsweredDialogs dialogs(arguments);
  KeyTools(dialogs, context.engine, context.runner, context.drives).generatePrime();
  requireSuccess(dialogs, QStringLiteral("Prime number successfully generated and stored"),
                 context.runner.lastFailure(),
                 QStringLiteral("the engine could not write a prime of %1 bits to %2")
                     .arg(arguments[0], arguments[1]));
}

void nCommand(CommandContext& context, const QStringList& arguments) {
  AnsweredDialogs dialogs(arguments);
  KeyTools(dialogs, context.engine, context.runner, context.drives).calculateN();
  requireSuccess(dialogs, QStringLiteral("n successfully calculated and stored"),
                 context.runner.lastFailure(),
                 QStringLiteral("the engine could not compute n from %1 into %2")
                     .arg(arguments[0], arguments[1]));
}

void dCommand(CommandContext& context, const QStringList& arguments) {
  // Find d from e asks for the e file first.
  AnsweredDialogs dialogs({arguments[1], arguments[0], arguments[2]});
  KeyTools(dialogs, context.engine, context.runner, context.drives).findDFromE();
  requireSuccess(dialogs, QStringLiteral("d successfully calculated and stored"),
                 context.runner.lastFailure(),
                 QStringLiteral("the engine could not compute d from %1 and %2 into %3")
                     .arg(arguments[0], arguments[1], arguments[2]));
}
