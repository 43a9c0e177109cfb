#pragma once
// The drive list (drvlist): one entry per drive, "a:", "c:", "d: [label]". It follows the drive
// table when that changes.

#include <QComboBox>
#include <optional>
#include <vector>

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

  // Shows the drives of the table again after it changed. The chosen drive stays chosen, with
  // nothing raised, while it is there as it was. When it now stands for another volume, the list
  // chooses the new one and raises changed(). When it has gone, it stays in the list, chosen, for
  // one more changed(): its handler finds it unreadable, says so and goes back to "c:", as for any
  // drive that cannot be read; then it leaves the list. A change that comes while changed() is
  // being handled is shown once the handling has ended.
  void tableChanged();

 signals:
  // The chosen drive changed, by the user or by setDrive(); connected directly, so that its
  // handler runs inside the change.
  void changed();

 private:
  void showDrives();
  void choose(int index);
  void notifyChange();

  const drives::DriveTable& table_;
  // What each entry shows, in the list's order.
  std::vector<drives::Drive> shown_;
  std::optional<drives::Drive> chosen_;
  bool notifying_ = false;
  bool tableChangedMeanwhile_ = false;
};
