#pragma once
// The encryption wizard: the file to encrypt, then the e file, then the n file, each chosen in the
// file chooser, then the output path typed; then the run.

#include "wizards/chosen_paths.h"
#include "wizards/wizard_steps.h"

class EncryptionWizard : public WizardSteps {
 public:
  // `paths` are the window's, kept between steps.
  EncryptionWizard(const WizardContext& context, NextButtons buttons, ChosenPaths& paths);

  // Step 0 forgets the choices; steps 1 to 3 take the next choice; any other step does nothing.
  void step(short step);

 private:
  NextButtons buttons_;
  ChosenPaths& paths_;
};
