#pragma once
// Where the main window gets its drives from, and how it learns that they changed.

#include <QObject>
#include <memory>

#include "drives/drive_table.h"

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

// The machine's own drives, which follow the volumes that come and go while the program runs.
std::unique_ptr<DriveTableSource> machineDriveSource();
