/*
 * Creates each window on first use, then runs that same object modally at later calls.
 */
#include "info/info_windows.h"

#include "info/frmabout.h"
#include "info/frmhelp.h"

void InfoWindows::showAbout() {
  if (about_ == nullptr) about_ = new frmabout(&owner_);
  about_->exec();
}

void InfoWindows::showHelp() {
  if (help_ == nullptr) help_ = new frmhelp(&owner_);
  help_->exec();
}
