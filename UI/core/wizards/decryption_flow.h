#pragma once
// The decryption wizard's flow: the cipher file, then the d file, then the n file, each chosen in
// the window's file chooser, then the output path typed; then the run, which shows the decrypted
// text on the wizards' screen.

#include "wizards/wizard_flow.h"

class DecryptionFlow : public WizardFlow {
 public:
  explicit DecryptionFlow(const WizardParts& parts);

 private:
  std::optional<RunOutcome> run(const QString& output) override;
};
