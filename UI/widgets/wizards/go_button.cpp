#include "wizards/go_button.h"

#include <QRadioButton>

#include "dialogs/dialogs.h"
#include "wizards/wizard_flow.h"

void startChosenWizard(const std::array<QRadioButton*, 2>& optencdec, Dialogs& dialogs,
                       WizardFlow& encryption, WizardFlow& decryption) {
  if (optencdec[0]->isChecked()) {
    encryption.step(1);
  } else if (optencdec[1]->isChecked()) {
    decryption.step(1);
  } else {
    dialogs.showMessage(QStringLiteral("Select operation (encryption/decryption)"),
                        QStringLiteral("Go click"), MessageIcon::information);
  }
}
