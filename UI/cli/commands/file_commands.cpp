#include "commands/file_commands.h"

#include <QProcess>

#include "session/answered_dialogs.h"
#include "session/flow_outcome.h"
#include "session/terminal_runner.h"
#include "session/terminal_window.h"
#include "wizards/decryption_flow.h"
#include "wizards/encryption_flow.h"

namespace {

const QString standardOutputName = QStringLiteral("-");

// Steps 1 to 3 of the wizard, each taking the next chosen file; steps after a box that ends the
// wizard are not taken.
template <typename Flow>
void runWizard(CommandContext& context, TerminalWindow& window, AnsweredDialogs& dialogs) {
  const WizardParts parts{dialogs,        context.engine, context.runner,
                          context.drives, window,         window.screen()};
  Flow flow(parts);
  for (short step = 1; step <= 3 && dialogs.boxes().isEmpty(); ++step) flow.step(step);
}

}  // namespace

void encryptCommand(CommandContext& context, const QStringList& arguments) {
  TerminalWindow window(arguments.mid(0, 3), false);
  AnsweredDialogs dialogs({arguments[3]});
  runWizard<EncryptionFlow>(context, window, dialogs);
  requireSuccess(dialogs, QStringLiteral("File successfully encrypted"),
                 context.runner.lastFailure(),
                 QStringLiteral("the engine could not encrypt %1 with %2 and %3 into %4")
                     .arg(arguments[0], arguments[1], arguments[2], arguments[3]));
}

void decryptCommand(CommandContext& context, const QStringList& arguments) {
  const bool toStandardOutput = arguments[3] == standardOutputName;
  TerminalWindow window(arguments.mid(0, 3), toStandardOutput);
  // To standard output, the run writes its output to the null device, and the text it shows
  // goes out: the run's own checks and its one write at the end stay as they are.
  AnsweredDialogs dialogs({toStandardOutput ? QProcess::nullDevice() : arguments[3]});
  runWizard<DecryptionFlow>(context, window, dialogs);
  requireSuccess(dialogs, QStringLiteral("File successfully decrypted"),
                 context.runner.lastFailure(),
                 QStringLiteral("the engine could not decrypt %1 with %2 and %3")
                     .arg(arguments[0], arguments[1], arguments[2]));
}
