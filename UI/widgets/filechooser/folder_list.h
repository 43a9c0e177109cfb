#pragma once
// The folder list (dirlist): the current folder's ancestors from the drive's root down to the
// folder itself, each shown open, then the folder's subfolders. Opening an entry (double click
// or Enter) makes that folder the current one. While it shows a folder it follows it on disk:
// subfolders made, removed or renamed appear and vanish by themselves, and when the folder itself
// goes, the list moves to the nearest folder above it that is there.

#include <QHash>
#include <QTreeWidget>

#include "drives/drive_table.h"
#include "filechooser/chooser_paths.h"
#include "filechooser/folder_watch.h"

class FolderList : public QTreeWidget {
  Q_OBJECT

 public:
  // `table` must outlive the list.
  explicit FolderList(const drives::DriveTable& table, QWidget* parent = nullptr);

  // The current folder, "c:\" or "c:\tmp\notes"; "" before one is set.
  QString Path() const;
  // A full path ("d:\x\y") moves to that folder; a drive list text ("d:", "d: [label]") moves to
  // that drive's current folder, which starts at its root and follows every move on the drive
  // while the drive stands for the same volume.
  // Raises changed() when the current folder changes. RuntimeFailure, leaving the list as it was,
  // when the drive or folder cannot be read.
  void setPath(const QString& path);

 signals:
  // The current folder changed, by the user or by setPath(); connected directly, so that its
  // handler runs inside the change.
  void changed();

 protected:
  // Every level is always open, so the list draws no expand marks.
  void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
  bool event(QEvent* event) override;

 private:
  // Shows the ancestors of `path`, `path` itself and `subfolders`, with none current.
  void showFolder(const chooser::ChooserPath& path, const QStringList& subfolders);
  // The entry of `path` or of one of its ancestors.
  QTreeWidgetItem* folderItem(const chooser::ChooserPath& path) const;
  void folderChanged();

  const drives::DriveTable& table_;
  std::optional<chooser::ChooserPath> current_;
  struct CurrentFolder {
    chooser::ChooserPath folder;
    std::filesystem::path root;  // of the drive's volume when the folder was current
  };
  QHash<char, CurrentFolder> currentOfDrive_;
  FolderWatch watch_;
};
