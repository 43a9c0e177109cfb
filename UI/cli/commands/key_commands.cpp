#include "commands/key_commands.h"

#include "keytools/key_tools.h"
#include "session/answered_dialogs.h"
#include "session/flow_outcome.h"
#include "session/terminal_runner.h"

namespace {

// Runs one key tool with `answers` to its prompts, and raises its failure with `what` where the
// tool says nothing of its own.
void runKeyTool(CommandContext& context, const QStringList& answers, void (KeyTools::*tool)(),
                const QString& success, const QString& what) {
  AnsweredDialogs dialogs(answers);
  (KeyTools(dialogs, context.engine, context.runner, context.drives).*tool)();
  requireSuccess(dialogs, success, context.runner.lastFailure(), what);
}

}  // namespace

void primeCommand(CommandContext& context, const QStringList& arguments) {
  runKeyTool(context, arguments, &KeyTools::generatePrime,
             QStringLiteral("Prime number successfully generated and stored"),
             QStringLiteral("the engine could not write a prime of %1 bits to %2")
                 .arg(arguments[0], arguments[1]));
}

void nCommand(CommandContext& context, const QStringList& arguments) {
  runKeyTool(context, arguments, &KeyTools::calculateN,
             QStringLiteral("n successfully calculated and stored"),
             QStringLiteral("the engine could not compute n from %1 into %2")
                 .arg(arguments[0], arguments[1]));
}

void dCommand(CommandContext& context, const QStringList& arguments) {
  // Find d from e asks for the e file first.
  runKeyTool(context, {arguments[1], arguments[0], arguments[2]}, &KeyTools::findDFromE,
             QStringLiteral("d successfully calculated and stored"),
             QStringLiteral("the engine could not compute d from %1 and %2 into %3")
                 .arg(arguments[0], arguments[1], arguments[2]));
}
