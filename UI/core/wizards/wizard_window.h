#pragma once
// What a wizard's flow needs of the window that shows it: the file chosen for a step, the showing
// of the wizards' screen, the home state and Reset. The main window is one; a program without
// widgets can be another.

#include <QString>

class WizardWindow {
 public:
  virtual ~WizardWindow() = default;

  // The full path of the file chosen for the step (getfilename); "" once the user has been told
  // that no file was chosen. It may run Reset, when the choice cannot be read.
  virtual QString chosenFile() = 0;
  // Shows the wizards' screen as it is now. The flows call it before every box and prompt and at
  // the end of every step, so that what the user sees matches the step.
  virtual void showScreen() = 0;
  // The home state (Form_Load), after a completed run.
  virtual void home() = 0;
  // Reset: the home state, the decrypted text hidden and the paths of both wizards cleared.
  virtual void reset() = 0;
};
