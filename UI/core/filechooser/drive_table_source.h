#pragma once
// Where the main window gets its drives from, and how it learns that they changed.

#include <QObject>
#include <string>
#include <vector>

#include "drives/drive_table.h"
#include "drives/mount_table.h"
#include "drives/system_drives.h"

class QSocketNotifier;

class DriveTableSource : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // The drives as they are now.
  virtual drives::DriveTable read() const = 0;

 signals:
  // The drives may have changed: read() them again.
  void changed();
};

// The machine's drives, which follow every mount and unmount while the program runs: the kernel
// marks the open mount table at each one, and the mark wakes the window's event loop.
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
