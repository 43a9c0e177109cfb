#pragma once
// The drives that the window tests give the program instead of the machine's own, and the paths
// of drive "c:" ("/") as the program shows them and as the engine gets them.

#include <QString>

#include "drives/drive_table.h"
#include "filechooser/drive_table_source.h"

// "c:" is "/" (on Windows the system drive), "d:" is `folderForDriveD`, "e:" is a drive that is not
// ready and "a:" a floppy drive without a disk.
drives::DriveTable testDriveTable(const QString& folderForDriveD);

// A drive table that the test changes, each change announced as the mount table's would be.
class ChangingDriveTable : public DriveTableSource {
 public:
  explicit ChangingDriveTable(drives::DriveTable table) : table_(std::move(table)) {}

  drives::DriveTable read() const override { return table_; }
  void set(drives::DriveTable table);

 private:
  drives::DriveTable table_;
};

// A machine with drive "c:" only.
drives::DriveTable driveCOnly();

// "/tmp/x/a.txt" as the file chooser shows it and a user types it: "c:\tmp\x\a.txt" (on
// Windows, "C:/x/a.txt" is "c:\x\a.txt").
QString driveC(const QString& nativePath);

// The same with "/" for "\", as the engine gets it: "c:/tmp/x/a.txt".
QString driveCForEngine(const QString& nativePath);
