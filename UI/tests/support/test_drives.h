#pragma once
// The drives that the window tests give the program instead of the machine's own, and the paths
// of drive "c:" ("/") as the program shows them and as the engine gets them.

#include <QString>

#include "drives/drive_table.h"

// "c:" is "/", "d:" is `folderForDriveD`, "e:" is a drive that is not ready and "a:" a floppy
// drive without a disk.
drives::DriveTable testDriveTable(const QString& folderForDriveD);

// A machine with drive "c:" only.
drives::DriveTable driveCOnly();

// "/tmp/x/a.txt" as the file chooser shows it and a user types it: "c:\tmp\x\a.txt".
QString driveC(const QString& nativePath);

// The same with "/" for "\", as the engine gets it: "c:/tmp/x/a.txt".
QString driveCForEngine(const QString& nativePath);
