#include "filechooser/folder_list.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>

#include "failures/runtime_failure.h"

namespace {

constexpr int pathRole = Qt::UserRole;

}  // namespace

FolderList::FolderList(const drives::DriveTable& table, QWidget* parent)
    : QTreeWidget(parent), table_(table) {
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  setIndentation(style()->pixelMetric(QStyle::PM_SmallIconSize));
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The list is rebuilt when a folder opens; deferring the move lets the view finish the event
  // that opened it before its items go.
  connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    const QString target = item->data(0, pathRole).toString();
    QMetaObject::invokeMethod(
        this,
        [this, target] {
          try {
            setPath(target);
          } catch (const RuntimeFailure&) {
            // A folder that cannot be opened leaves the list where it was.
            QApplication::beep();
          }
        },
        Qt::QueuedConnection);
  });
}

QString FolderList::Path() const {
  return current_ ? current_->text() : QString();
}

void FolderList::setPath(const QString& path) {
  std::optional<chooser::ChooserPath> target = chooser::parseFullPath(path);
  const bool toCurrentOfDrive = !target;
  if (toCurrentOfDrive) {
    const char letter = chooser::driveLetterOfDriveText(path);
    if (letter == 0) throw RuntimeFailure(QStringLiteral("Path not found: %1").arg(path));
    target = chooser::ChooserPath{letter, {}};
  }
  const drives::Drive& drive = chooser::readableDrive(table_, target->letter);
  // A drive's current folder holds only while the letter stands for the same volume.
  const auto remembered = currentOfDrive_.constFind(target->letter);
  if (toCurrentOfDrive && remembered != currentOfDrive_.cend() && remembered->root == drive.root) {
    target = remembered->folder;
  }
  const QStringList subfolders =
      chooser::visibleEntries(chooser::nativePath(*target, drive), chooser::EntryKind::folders);

  const bool moved = current_ != target;
  current_ = target;
  currentOfDrive_.insert(target->letter, {*target, drive.root});
  showFolder(*target, subfolders);
  if (moved) emit changed();
}

void FolderList::showFolder(const chooser::ChooserPath& path, const QStringList& subfolders) {
  clear();
  const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
  QTreeWidgetItem* parent = nullptr;
  for (qsizetype level = 0; level <= path.folders.size(); ++level) {
    const chooser::ChooserPath ancestor = path.ancestor(level);
    const QString text = level == 0 ? ancestor.text() : ancestor.folders.last();
    auto* item =
        parent == nullptr ? new QTreeWidgetItem(this, {text}) : new QTreeWidgetItem(parent, {text});
    item->setIcon(0, openIcon);
    item->setData(0, pathRole, ancestor.text());
    parent = item;
  }
  for (const QString& name : subfolders) {
    chooser::ChooserPath child = path;
    child.folders << name;
    auto* item = new QTreeWidgetItem(parent, {name});
    item->setIcon(0, closedIcon);
    item->setData(0, pathRole, child.text());
  }
  expandAll();
  setCurrentItem(parent);
  scrollToItem(parent, QAbstractItemView::PositionAtTop);
}
