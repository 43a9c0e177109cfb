#include <QRadioButton>

#include "dialogs/dialogs.h"
#include "mainwindow/frmRSA.h"

void frmRSA::cmdgo_Click() {
  if (optencdec[0]->isChecked()) {
    encstep(1);
  } else if (optencdec[1]->isChecked()) {
    decstep(1);
  } else {
    dialogs().showMessage(QStringLiteral("Select operation (encryption/decryption)"),
                          QStringLiteral("Go click"), MessageIcon::information);
  }
}
