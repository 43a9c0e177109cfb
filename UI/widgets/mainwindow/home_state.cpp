// Start-up's home state, Reset, Exit and the menu items that forward to them.

#include "dialogs/dialogs.h"
#include "filechooser/file_chooser.h"
#include "mainwindow/frmRSA.h"
#include "wizards/wizard_screen_view.h"

void frmRSA::Form_Load() {
  chooser_->showHome();
  screen_.home();
  screenView_->showScreen();
}

void frmRSA::cmdreset_Click() {
  Form_Load();
  screen_.decryptedTextShown = false;
  screenView_->showScreen();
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
