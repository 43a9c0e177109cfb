/*
 * Shows the file names of one folder and refills itself when the folder watch reports a change.
 * setPath() turns the text into a native folder, hands it to the watch and lists it;
 * folderChanged() lists that same folder again. Both go through showNames(), and ListIndex() and
 * FileName() read the selection rather than the current row.
 */
#include "filechooser/file_list.h"

#include <QEvent>
#include <QScrollBar>

#include "failures/runtime_failure.h"
#include "filechooser/chooser_paths.h"
#include "filechooser/list_look.h"

FileList::FileList(const drives::DriveTable& table, QWidget* parent)
    : QListWidget(parent), table_(table) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  // A name too long for the list is scrolled to rather than cut short.
  setTextElideMode(Qt::ElideNone);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  applyListLook(*this);
  connect(&watch_, &FolderWatch::changed, this, &FileList::folderChanged);
}

QStringList FileList::filesOf(const std::filesystem::path& folder) {
  try {
    return chooser::visibleEntries(folder, chooser::EntryKind::files);
  } catch (const RuntimeFailure&) {
    // A failed read becomes an empty list, so no RuntimeFailure from it leaves folderChanged(),
    // which runs as a slot.
    return {};
  }
}

void FileList::setPath(const QString& path) {
  QString shown = path;
  // Stays empty when the path does not parse or its drive cannot be read; the list is then empty
  // and folderChanged() does nothing.
  folder_.reset();
  if (const auto folder = chooser::parseFullPath(path)) {
    shown = folder->text();
    try {
      const drives::Drive& drive = chooser::readableDrive(table_, folder->letter);
      folder_ = chooser::nativePath(*folder, drive);
    } catch (const RuntimeFailure&) {
      folder_.reset();
    }
  }
  watch_.follow(folder_);
  path_ = shown;
  showNames(folder_ ? filesOf(*folder_) : QStringList(), QString());
}

// The list stays where it was scrolled to, with the same file selected while it is there.
void FileList::folderChanged() {
  if (!folder_) return;
  const int scrolledTo = verticalScrollBar()->value();
  // FileName() is evaluated before showNames() clears the items it reads from.
  showNames(filesOf(*folder_), FileName());
  // Restored last, because refilling and selecting can both move the scroll bar.
  verticalScrollBar()->setValue(scrolledTo);
}

void FileList::showNames(const QStringList& names, const QString& selected) {
  clear();
  addItems(names);
  setCurrentRow(-1);
  clearSelection();
  if (!selected.isEmpty()) selectFileName(selected);
}

short FileList::ListIndex() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? short{-1} : static_cast<short>(row(selected.first()));
}

void FileList::setListIndex(short index) {
  // With 3 files, 0 to 2 select; 3 clears the selection just as -1 does.
  if (index < 0 || index >= count()) {
    setCurrentRow(-1);
    clearSelection();
    return;
  }
  setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

QString FileList::FileName() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? QString() : selected.first()->text();
}

bool FileList::selectFileName(const QString& name) {
  const QList<QListWidgetItem*> matches =
      findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (matches.isEmpty()) return false;
  setCurrentItem(matches.first(), QItemSelectionModel::ClearAndSelect);
  return true;
}

bool FileList::event(QEvent* event) {
  const bool handled = QListWidget::event(event);
  // Drawn after the base class has painted, so that the frame lies on top.
  if (event->type() == QEvent::Paint) drawFocusFrame(*this);
  return handled;
}
