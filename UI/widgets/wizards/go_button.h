#pragma once
// Go: starts the wizard of the chosen operation, or asks the user to choose one.

#include <array>

class Dialogs;
class QRadioButton;
class WizardFlow;

void startChosenWizard(const std::array<QRadioButton*, 2>& optencdec, Dialogs& dialogs,
                       WizardFlow& encryption, WizardFlow& decryption);
