#pragma once
// The drives of a POSIX machine: its mount table's volumes, which follow every mount and unmount
// while the program runs: the kernel marks the open mount table at each one, and the mark wakes
// the window's event loop.

#include <string>
#include <vector>

#include "drives/mount_table.h"
#include "drives/system_drives.h"
#include "filechooser/drive_table_source.h"

class QSocketNotifier;

class MountTableSource : public DriveTableSource {
  Q_OBJECT

 public:
  // `folders`: where volumes count as drives (tests pass a folder of their own).
  explicit MountTableSource(std::vector<std::string> folders = drives::defaultDriveFolders(),
                            QObject* parent = nullptr);

  drives::DriveTable read() const override;

 private:
  std::vector<std::string> folders_;
  drives::MountTableFile table_;
  QSocketNotifier* notifier_ = nullptr;
};
