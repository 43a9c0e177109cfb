#pragma once
// The encryption wizard's flow: the file to encrypt, then the e file, then the n file, each chosen
// in the window's file chooser, then the output path typed; then the run.

#include "wizards/wizard_flow.h"

class EncryptionFlow : public WizardFlow {
 public:
  explicit EncryptionFlow(const WizardParts& parts);

 private:
  std::optional<RunOutcome> run(const QString& output) override;
};
