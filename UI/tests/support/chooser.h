#pragma once
// Selecting a file in the main window's file chooser, as a user would before a wizard step.

#include <QString>
#include <QStringList>

class FileList;
class frmRSA;

// Moves the folder list to the folder of `nativeFilePath` as a "c:\..." path (the file list
// follows) and selects the file there. False when the folder cannot be shown or the file list has
// no such file.
bool selectInChooser(frmRSA& window, const QString& nativeFilePath);

// The same, failing the running test where the file cannot be selected.
void selectOrFail(frmRSA& window, const QString& nativeFilePath);

// The names in the file list, top to bottom.
QStringList itemsOf(const FileList& list);
