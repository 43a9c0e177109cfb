#pragma once
// The decryption wizard: the cipher file, then the d file, then the n file, each chosen in the
// file chooser, then the output path typed; then the run, which shows the decrypted text.

#include "wizards/chosen_paths.h"
#include "wizards/wizard_steps.h"

class DecryptionWizard : public WizardSteps {
 public:
  // `paths` are the window's, kept between steps.
  DecryptionWizard(const WizardContext& context, NextButtons buttons, ChosenPaths& paths);

  // Step 0 forgets the choices; steps 1 to 3 take the next choice; any other step does nothing.
  void step(short step);

 private:
  NextButtons buttons_;
  ChosenPaths& paths_;
};
