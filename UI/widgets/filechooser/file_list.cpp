#include "filechooser/file_list.h"

#include "failures/runtime_failure.h"
#include "filechooser/chooser_paths.h"

FileList::FileList(const drives::DriveTable& table, QWidget* parent)
    : QListWidget(parent), table_(table) {
  setSelectionMode(QAbstractItemView::SingleSelection);
}

void FileList::setPath(const QString& path) {
  QStringList names;
  QString shown = path;
  if (const auto folder = chooser::parseFullPath(path)) {
    shown = folder->text();
    try {
      const drives::Drive& drive = chooser::readableDrive(table_, folder->letter);
      names =
          chooser::visibleEntries(chooser::nativePath(*folder, drive), chooser::EntryKind::files);
    } catch (const RuntimeFailure&) {
      names.clear();
    }
  }
  path_ = shown;
  clear();
  addItems(names);
  setCurrentRow(-1);
  clearSelection();
}

short FileList::ListIndex() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? short{-1} : static_cast<short>(row(selected.first()));
}

void FileList::setListIndex(short index) {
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
