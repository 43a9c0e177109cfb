#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "mainwindow/frmRSA.h"
#include "wizards/encryption_run.h"
#include "wizards/error_trap.h"
#include "wizards/wizard_paths.h"

void frmRSA::encstep(short step) {
  runTrapped(*this, QStringLiteral("Encryption error"), [&] {
    if (step == 0) {
      encsrcfile.clear();
      enckeyfile.clear();
      encnfile.clear();
      return;
    }
    if (step < 1 || step > 3) return;
    txtfile->hide();
    framedecfile->hide();
    switch (step) {
      case 1:
        encsrcfile = getfilename();
        if (encsrcfile.isEmpty()) return;
        frameselfile->setTitle(QStringLiteral("Select file containing encryption key"));
        dialogs().showMessage(
            QStringLiteral("Now select file containing encryption key and click Next"),
            QStringLiteral("Instructions"), MessageIcon::information);
        cmdgo->setEnabled(false);
        cmdencstep2->show();
        return;
      case 2:
        enckeyfile = getfilename();
        if (enckeyfile.isEmpty()) return;
        frameselfile->setTitle(QStringLiteral("Select file containing n"));
        dialogs().showMessage(QStringLiteral("Now select file containing n and click Next"),
                              QStringLiteral("Instructions"), MessageIcon::information);
        cmdencstep2->hide();
        cmdencstep3->show();
        cmdgo->setEnabled(false);
        return;
      case 3: {
        encnfile = getfilename();
        if (encnfile.isEmpty()) return;
        cmdencstep3->hide();
        const QString output = dialogs().askText(outputPrompt, outputPromptTitle);
        enckeyfile = enginePath(enckeyfile);
        encnfile = enginePath(encnfile);
        if (encryptFile(engine(), driveTable(), {encsrcfile, enckeyfile, encnfile, output}) ==
            RunOutcome::engineFailure) {
          dialogs().showMessage(QStringLiteral("Wrong file path"),
                                QStringLiteral("Encrypt message"), MessageIcon::information);
          return;
        }
        dialogs().showMessage(QStringLiteral("File successfully encrypted"),
                              QStringLiteral("Encryption complete"), MessageIcon::information);
        Form_Load();
        return;
      }
    }
  });
}

void frmRSA::cmdencstep2_Click() {
  encstep(2);
}
void frmRSA::cmdencstep3_Click() {
  encstep(3);
}
void frmRSA::mnufileencrypt_Click() {
  encstep(1);
}
