#pragma once
// Selecting a file in the main window's file chooser, as a user would before a wizard step.

#include <QString>

class frmRSA;

// Moves the folder list to the folder of `nativeFilePath` as a "c:\..." path (the file list
// follows) and selects the file there. False when the folder cannot be shown or the file list has
// no such file.
bool selectInChooser(frmRSA& window, const QString& nativeFilePath);
