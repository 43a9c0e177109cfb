/*
 * Shows the drives of a table in a combo box and reports when the chosen one changes. The rows
 * mirror shown_, a copy of the table's drives, while chosen_ holds the choice itself and so
 * outlives each rebuild of the rows. A pick by the user and setDrive() both end in choose(), which
 * raises changed() through notifyChange().
 */
#include "filechooser/drive_list.h"

#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "failures/runtime_failure.h"

namespace {

QString textOf(const drives::Drive& drive) {
  return QString(QChar::fromLatin1(drive.letter)) + u':' + QString::fromStdString(drive.label);
}

}  // namespace

DriveList::DriveList(const drives::DriveTable& table, QWidget* parent)
    : QComboBox(parent), table_(table) {
  showDrives();
  connect(this, &QComboBox::currentIndexChanged, this, &DriveList::choose);
}

QString DriveList::Drive() const {
  return chosen_ ? textOf(*chosen_) : QString();
}

void DriveList::setDrive(const QString& drive) {
  const QChar letter = drive.isEmpty() ? QChar() : drive[0].toLower();
  const int index = findData(QVariant(letter));
  // Wants the letter and its colon: "C:" finds the row of 'c', while "c" alone throws.
  if (drive.size() < 2 || drive[1] != u':' || index < 0) {
    throw RuntimeFailure(QStringLiteral("The drive %1 is not available").arg(drive));
  }
  choose(index);
}

void DriveList::tableChanged() {
  if (notifying_) {
    tableChangedMeanwhile_ = true;
    return;
  }
  const std::optional<drives::Drive> before = chosen_;
  const drives::Drive* now = before ? table_.find(before->letter) : nullptr;
  if (now != nullptr) chosen_ = *now;
  showDrives();
  if (before && (now == nullptr || *now != *before)) {
    notifyChange();
    // The drive that went is no longer chosen: it leaves the list.
    showDrives();
  }
}

void DriveList::showDrives() {
  // clear() and addItem() can move the current index; unblocked, that would run choose() halfway
  // through the rebuild.
  const QSignalBlocker quiet(this);
  shown_ = table_.drives();
  if (chosen_ && table_.find(chosen_->letter) == nullptr) {
    shown_.push_back(*chosen_);
    // Puts the kept drive back in its place by letter instead of last.
    std::sort(shown_.begin(), shown_.end(),
              [](const drives::Drive& a, const drives::Drive& b) { return a.letter < b.letter; });
  }
  clear();
  int chosenIndex = -1;
  for (const drives::Drive& drive : shown_) {
    const auto icon = drive.letter == 'a' ? QStyle::SP_DriveFDIcon : QStyle::SP_DriveHDIcon;
    if (chosen_ && drive.letter == chosen_->letter) chosenIndex = count();
    addItem(style()->standardIcon(icon), textOf(drive), QVariant(QChar::fromLatin1(drive.letter)));
  }
  setCurrentIndex(chosenIndex);
}

void DriveList::choose(int index) {
  if (index < 0 || index >= static_cast<int>(shown_.size())) return;
  if (currentIndex() != index) {
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
  }
  const drives::Drive& drive = shown_[static_cast<std::size_t>(index)];
  if (chosen_ && *chosen_ == drive) return;
  chosen_ = drive;
  notifyChange();
}

void DriveList::notifyChange() {
  // A handler that calls setDrive() can land here: the signal goes out at once, nested, and the
  // outer call keeps the flag and the postponed table change.
  if (notifying_) {
    emit changed();
    return;
  }
  {
    notifying_ = true;
    const auto done = qScopeGuard([this] { notifying_ = false; });
    emit changed();
  }
  if (std::exchange(tableChangedMeanwhile_, false)) tableChanged();
}
