#pragma once
// A wizard's three path variables: the file to encrypt or decrypt, the key file and the n file.
// They keep their values between steps and after a run; only step 0, which Reset runs, clears
// them.

#include <QString>

struct WizardPaths {
  QString srcfile;
  QString keyfile;
  QString nfile;
};
