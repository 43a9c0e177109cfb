#include "wizards/encryption_wizard.h"

#include <QPushButton>

#include "dialogs/dialogs.h"
#include "filechooser/file_chooser.h"
#include "wizards/encryption_run.h"
#include "wizards/output_prompt.h"
#include "wizards/wizard_paths.h"

EncryptionWizard::EncryptionWizard(const WizardContext& context, NextButtons buttons,
                                   ChosenPaths& paths)
    : WizardSteps(context), buttons_(buttons), paths_(paths) {}

void EncryptionWizard::step(short step) {
  trapped(QStringLiteral("Encryption error"), [&] {
    if (step == 0) {
      paths_.encsrcfile.clear();
      paths_.enckeyfile.clear();
      paths_.encnfile.clear();
      return;
    }
    if (step < 1 || step > 3) return;
    hideDecryptedText();
    switch (step) {
      case 1:
        takeFile(paths_.encsrcfile, QStringLiteral("Select file containing encryption key"),
                 QStringLiteral("Now select file containing encryption key and click Next"),
                 nullptr, buttons_.step2);
        return;
      case 2:
        takeFile(paths_.enckeyfile, QStringLiteral("Select file containing n"),
                 QStringLiteral("Now select file containing n and click Next"), buttons_.step2,
                 buttons_.step3);
        return;
      case 3: {
        paths_.encnfile = context_.chooser.chosenFile();
        if (paths_.encnfile.isEmpty()) return;
        buttons_.step3->hide();
        const QString output = context_.dialogs.askText(outputPrompt, outputPromptTitle);
        paths_.enckeyfile = enginePath(paths_.enckeyfile);
        paths_.encnfile = enginePath(paths_.encnfile);
        const EncryptionFiles files{paths_.encsrcfile, paths_.enckeyfile, paths_.encnfile, output};
        const std::optional<RunOutcome> outcome =
            runLong(QStringLiteral("Encryption"), QStringLiteral("Encrypting %1"), files.source,
                    {"encryptmsg", "putenter"},
                    [&](const drives::DriveTable& table, const RunProgress* progress) {
                      return encryptFile(context_.engine, table, files, progress);
                    });
        if (!outcome) return;
        reportRun(*outcome, QStringLiteral("Encrypt message"),
                  QStringLiteral("File successfully encrypted"),
                  QStringLiteral("Encryption complete"));
        return;
      }
    }
  });
}
