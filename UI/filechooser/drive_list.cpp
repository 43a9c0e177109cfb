#include "filechooser/drive_list.h"

#include <QSignalBlocker>
#include <QStyle>

#include "failures/runtime_failure.h"

DriveList::DriveList(const drives::DriveTable& table, QWidget* parent) : QComboBox(parent) {
  for (const drives::Drive& drive : table.drives()) {
    const QString text =
        QString(QChar::fromLatin1(drive.letter)) + u':' + QString::fromStdString(drive.label);
    const auto icon = drive.letter == 'a' ? QStyle::SP_DriveFDIcon : QStyle::SP_DriveHDIcon;
    addItem(style()->standardIcon(icon), text, QVariant(QChar::fromLatin1(drive.letter)));
  }
  {
    const QSignalBlocker quiet(this);
    setCurrentIndex(-1);
  }
  connect(this, &QComboBox::currentIndexChanged, this, &DriveList::choose);
}

QString DriveList::Drive() const {
  return chosen_ < 0 ? QString() : itemText(chosen_);
}

void DriveList::setDrive(const QString& drive) {
  const QChar letter = drive.isEmpty() ? QChar() : drive[0].toLower();
  const int index = findData(QVariant(letter));
  if (drive.size() < 2 || drive[1] != u':' || index < 0) {
    throw RuntimeFailure(QStringLiteral("The drive %1 is not available").arg(drive));
  }
  choose(index);
}

void DriveList::choose(int index) {
  if (currentIndex() != index) {
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
  }
  if (index == chosen_) return;
  chosen_ = index;
  emit changed();
}
