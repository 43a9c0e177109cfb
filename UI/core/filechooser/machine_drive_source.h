#pragma once
// The machine's own drives, which follow the volumes that come and go while the program runs. On
// POSIX systems the mount table's volumes: the kernel marks the open mount table at each mount
// and unmount, and the mark wakes the event loop. On Windows the system's drives: the system
// tells every top-level window of a drive that came or went.

#include <QAbstractNativeEventFilter>
#include <string>
#include <vector>

#include "drives/mount_table.h"
#include "drives/system_drives.h"
#include "filechooser/drive_table_source.h"

class QSocketNotifier;

class MachineDriveSource : public DriveTableSource, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  // `folders`: where volumes count as drives on POSIX systems (tests pass a folder of their own).
  explicit MachineDriveSource(std::vector<std::string> folders = drives::defaultDriveFolders(),
                              QObject* parent = nullptr);
  ~MachineDriveSource() override;
  MachineDriveSource(const MachineDriveSource&) = delete;
  MachineDriveSource& operator=(const MachineDriveSource&) = delete;

  drives::DriveTable read() const override;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  std::vector<std::string> folders_;
  drives::MountTableFile table_;
  QSocketNotifier* notifier_ = nullptr;
};
