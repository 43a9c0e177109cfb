// About > "About &RSA" and "&Help": each opens its window modally, owned by the main window, and
// returns once it has closed. The window is created at its first showing and kept.

#include "info/frmabout.h"
#include "info/frmhelp.h"
#include "mainwindow/frmRSA.h"

void frmRSA::mnuaboutaboutRSA_Click() {
  if (aboutWindow_ == nullptr) aboutWindow_ = new frmabout(this);
  aboutWindow_->exec();
}

void frmRSA::mnuabouthelp_Click() {
  if (helpWindow_ == nullptr) helpWindow_ = new frmhelp(this);
  helpWindow_->exec();
}
