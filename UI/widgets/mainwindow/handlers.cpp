// The handlers that hand their work to a concern.

#include "filechooser/file_chooser.h"
#include "info/info_windows.h"
#include "keytools/key_tools.h"
#include "mainwindow/frmRSA.h"
#include "wizards/decryption_flow.h"
#include "wizards/encryption_flow.h"
#include "wizards/go_button.h"

// Passes list changes, button clicks and menu choices on to the concerns that the window owns. No
// pointer is checked here, so these methods may run only after buildConcerns. The wizards' Next
// buttons and menu items go through encstep and decstep, while Go hands both flows to
// startChosenWizard.
void frmRSA::drvlist_Change() {
  chooser_->followDrive();
}
void frmRSA::dirlist_Change() {
  chooser_->followFolder();
}
QString frmRSA::getfilename() {
  return chooser_->chosenFile();
}

const WizardPaths& frmRSA::encryptionPaths() const {
  return encryption_->paths();
}
const WizardPaths& frmRSA::decryptionPaths() const {
  return decryption_->paths();
}

// Step 1 comes from the menu, 2 and 3 from the Next buttons, and 0 from cmdreset_Click; decstep is
// called with the same numbers.
void frmRSA::encstep(short step) {
  encryption_->step(step);
}
void frmRSA::decstep(short step) {
  decryption_->step(step);
}
void frmRSA::cmdgo_Click() {
  startChosenWizard(optencdec, dialogs_, *encryption_, *decryption_);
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
void frmRSA::cmddecstep2_Click() {
  decstep(2);
}
void frmRSA::cmddecstep3_Click() {
  decstep(3);
}
void frmRSA::mnufiledecrypt_Click() {
  decstep(1);
}

void frmRSA::mnufilecalculaten_Click() {
  keyTools_->calculateN();
}
void frmRSA::mnufilefinddfrome_Click() {
  keyTools_->findDFromE();
}
void frmRSA::mnufilegenerateprime_Click() {
  keyTools_->generatePrime();
}

void frmRSA::mnuaboutaboutRSA_Click() {
  infoWindows_->showAbout();
}
void frmRSA::mnuabouthelp_Click() {
  infoWindows_->showHelp();
}
