#pragma once
// The wizards' error trap: any run-time failure inside a step is shown under the wizard's title
// with the exclamation icon, and then Reset brings the window home. The files of the step are
// closed by then, as the failure unwound the step.

#include <QString>

#include "dialogs/dialogs.h"
#include "failures/trap_failure.h"
#include "mainwindow/frmRSA.h"

template <typename Step>
void runTrapped(frmRSA& window, const QString& title, Step&& step) {
  if (const auto description = trapFailure(step)) {
    window.dialogs().showMessage(*description, title, MessageIcon::exclamation);
    window.cmdreset_Click();
  }
}

// The prompt for the output path, the same in both wizards.
inline const QString outputPrompt = QStringLiteral(
    "Enter the output file path to store encrypted file\r\nEx. c:\\zeblo\\output.txt");
inline const QString outputPromptTitle = QStringLiteral("Output file path");
