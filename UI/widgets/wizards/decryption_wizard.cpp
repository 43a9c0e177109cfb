#include "wizards/decryption_wizard.h"

#include <QGroupBox>
#include <QPushButton>

#include "dialogs/dialogs.h"
#include "display/decrypted_text_view.h"
#include "filechooser/file_chooser.h"
#include "longwork/window_thread.h"
#include "wizards/decryption_run.h"
#include "wizards/output_prompt.h"
#include "wizards/wizard_paths.h"

DecryptionWizard::DecryptionWizard(const WizardContext& context, NextButtons buttons,
                                   ChosenPaths& paths)
    : WizardSteps(context), buttons_(buttons), paths_(paths) {}

void DecryptionWizard::step(short step) {
  trapped(QStringLiteral("Decryption error"), [&] {
    switch (step) {
      case 0:
        paths_.decsrcfile.clear();
        paths_.deckeyfile.clear();
        paths_.decnfile.clear();
        return;
      case 1:
        hideDecryptedText();
        takeFile(paths_.decsrcfile, QStringLiteral("Select file containing decryption key"),
                 QStringLiteral("Now select file containing decryption key and click Next"),
                 nullptr, buttons_.step2);
        return;
      case 2:
        takeFile(paths_.deckeyfile, QStringLiteral("Select file containing n"),
                 QStringLiteral("Now select file containing n and click Next"), buttons_.step2,
                 buttons_.step3);
        return;
      case 3: {
        paths_.decnfile = context_.chooser.chosenFile();
        if (paths_.decnfile.isEmpty()) return;
        buttons_.step3->hide();
        const QString output = context_.dialogs.askText(outputPrompt, outputPromptTitle);
        if (output.isEmpty()) return;
        paths_.deckeyfile = enginePath(paths_.deckeyfile);
        paths_.decnfile = enginePath(paths_.decnfile);
        // The run shows the text just before it writes it, from its worker: the widgets are
        // touched on the window's thread, while the run waits.
        const auto show = [this](const QByteArray& written) {
          callOnThreadOf(*context_.txtfile, [&] {
            context_.txtfile->show();
            context_.framedecfile->show();
            context_.txtfile->setText(written, written.size() - 2);
          });
        };
        const DecryptionFiles files{paths_.decsrcfile, paths_.deckeyfile, paths_.decnfile, output};
        const std::optional<RunOutcome> outcome = runLong(
            QStringLiteral("Decryption"), QStringLiteral("Decrypting %1"), files.source,
            {"decryptmsg"}, [&](const drives::DriveTable& table, const RunProgress* progress) {
              return decryptFile(context_.engine, table, files, show, progress);
            });
        if (!outcome) return;
        reportRun(*outcome, QStringLiteral("Decrypt message"),
                  QStringLiteral("File successfully decrypted"),
                  QStringLiteral("Decryption complete"));
        return;
      }
      default:
        return;
    }
  });
}
