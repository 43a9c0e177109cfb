#pragma once
// The drive list (drvlist): one entry per drive, "a:", "c:", "d: [label]".

#include <QComboBox>

#include "drives/drive_table.h"

class DriveList : public QComboBox {
  Q_OBJECT

 public:
  // `table` must outlive the list.
  explicit DriveList(const drives::DriveTable& table, QWidget* parent = nullptr);

  // The chosen drive as the list names it, "" before one is chosen.
  QString Drive() const;
  // Chooses the drive whose letter `drive` begins with and raises changed(), unless that drive is
  // already chosen. RuntimeFailure for a letter that is not in the list.
  void setDrive(const QString& drive);

 signals:
  // The chosen drive changed, by the user or by setDrive(); connected directly, so that its
  // handler runs inside the change.
  void changed();

 private:
  void choose(int index);

  int chosen_ = -1;
};
