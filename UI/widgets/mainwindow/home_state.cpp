// Start-up's home state, Reset, Exit and the menu items that forward to them.

#include <QGroupBox>
#include <QPushButton>

#include "dialogs/dialogs.h"
#include "display/decrypted_text_view.h"
#include "filechooser/file_chooser.h"
#include "mainwindow/frmRSA.h"

void frmRSA::Form_Load() {
  chooser_->showHome();
  cmddecstep2->hide();
  cmddecstep3->hide();
  cmdencstep2->hide();
  cmdencstep3->hide();
  cmdgo->setEnabled(true);
  frameselfile->setTitle(QStringLiteral("Select File to encrypt/decrypt"));
}

void frmRSA::cmdreset_Click() {
  Form_Load();
  txtfile->hide();
  framedecfile->hide();
  encstep(0);
  decstep(0);
}

void frmRSA::cmdexit_Click() {
  dialogs_.showMessage(QStringLiteral("Goodbye!"), QStringLiteral("Exit"),
                       MessageIcon::information);
  // The program ends with its last window.
  close();
}

void frmRSA::mnufilereset_Click() {
  cmdreset_Click();
}

void frmRSA::mnufileexit_Click() {
  cmdexit_Click();
}
