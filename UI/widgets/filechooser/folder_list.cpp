#include "filechooser/folder_list.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidgetItemIterator>

#include "failures/runtime_failure.h"
#include "filechooser/list_look.h"

namespace {

constexpr int pathRole = Qt::UserRole;

// The indent of one level, in pixels, at least: a step still seen beside the folder icons.
constexpr int smallestIndent = 3;

}  // namespace

FolderList::FolderList(const drives::DriveTable& table, QWidget* parent)
    : QTreeWidget(parent), table_(table) {
  setHeaderHidden(true);
  setColumnCount(1);
  // The column is as wide as the longest name, so that a name too long for the list is scrolled
  // to rather than cut short.
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  setTextElideMode(Qt::ElideNone);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  applyListLook(*this);
  connect(&watch_, &FolderWatch::changed, this, &FolderList::folderChanged);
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
  const std::filesystem::path native = chooser::nativePath(*target, drive);
  const QStringList subfolders = chooser::visibleEntries(native, chooser::EntryKind::folders);

  const bool moved = current_ != target;
  current_ = target;
  currentOfDrive_.insert(target->letter, {*target, drive.root});
  watch_.follow(native);
  showFolder(*target, subfolders);
  setCurrentItem(folderItem(*target));
  scrollToItem(currentItem(), QAbstractItemView::PositionAtTop);
  // Names begin at the left edge; a long one scrolls across only when the user asks.
  horizontalScrollBar()->setValue(0);
  if (moved) emit changed();
}

// Subfolders made, removed or renamed show at once, the entry the user had moved to staying
// current while it is there. When the folder itself has gone, the list moves to the nearest
// folder above it that is there, as if the user had opened that one.
void FolderList::folderChanged() {
  if (!current_) return;
  const chooser::ChooserPath shown = *current_;
  QStringList subfolders;
  try {
    const drives::Drive& drive = chooser::readableDrive(table_, shown.letter);
    subfolders =
        chooser::visibleEntries(chooser::nativePath(shown, drive), chooser::EntryKind::folders);
  } catch (const RuntimeFailure&) {
    for (qsizetype level = shown.folders.size() - 1; level >= 0; --level) {
      try {
        setPath(shown.ancestor(level).text());
        return;
      } catch (const RuntimeFailure&) {
        // That one has gone too: on up.
      }
    }
    // The drive itself has gone: the drive list moves the chooser.
    return;
  }
  const QString wasCurrent =
      currentItem() != nullptr ? currentItem()->data(0, pathRole).toString() : QString();
  const int scrolledDown = verticalScrollBar()->value();
  const int scrolledAcross = horizontalScrollBar()->value();
  showFolder(shown, subfolders);
  QTreeWidgetItem* current = nullptr;
  for (QTreeWidgetItemIterator it(this); *it != nullptr && current == nullptr; ++it) {
    if ((*it)->data(0, pathRole).toString() == wasCurrent) current = *it;
  }
  setCurrentItem(current != nullptr ? current : folderItem(shown));
  verticalScrollBar()->setValue(scrolledDown);
  horizontalScrollBar()->setValue(scrolledAcross);
}

QTreeWidgetItem* FolderList::folderItem(const chooser::ChooserPath& path) const {
  QTreeWidgetItem* item = topLevelItem(0);
  for (qsizetype level = 0; item != nullptr && level < path.folders.size(); ++level) {
    item = item->child(0);
  }
  return item;
}

void FolderList::showFolder(const chooser::ChooserPath& path, const QStringList& subfolders) {
  clear();
  // One step per level, small enough that the deepest level (the subfolders, one below the
  // folder) leaves two thirds of the list's width to names, beside a vertical scroll bar; the
  // names beyond scroll into view.
  const qsizetype deepest = path.folders.size() + 1;
  const int width = contentsRect().width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int step = static_cast<int>(width / 3 / deepest);
  setIndentation(qBound(smallestIndent, step, style()->pixelMetric(QStyle::PM_SmallIconSize)));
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
}

bool FolderList::event(QEvent* event) {
  const bool handled = QTreeWidget::event(event);
  if (event->type() == QEvent::Paint) drawFocusFrame(*this);
  return handled;
}
