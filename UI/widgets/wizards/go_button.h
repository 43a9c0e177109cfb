#pragma once
// Go: starts the wizard of the chosen operation, or asks the user to choose one.

#include <array>

class DecryptionWizard;
class Dialogs;
class EncryptionWizard;
class QRadioButton;

void startChosenWizard(const std::array<QRadioButton*, 2>& optencdec, Dialogs& dialogs,
                       EncryptionWizard& encryption, DecryptionWizard& decryption);
