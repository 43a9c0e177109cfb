#pragma once
// The drives that the window tests give the program instead of the machine's own.

#include <QString>

#include "drives/drive_table.h"

// "c:" is "/", "d:" is `folderForDriveD`, "e:" is a drive that is not ready and "a:" a floppy
// drive without a disk.
drives::DriveTable testDriveTable(const QString& folderForDriveD);
