#pragma once
// The folder list (dirlist): the current folder's ancestors from the drive's root down to the
// folder itself, each shown open, then the folder's subfolders. Opening an entry (double click
// or Enter) makes that folder the current one.

#include <QHash>
#include <QTreeWidget>

#include "drives/drive_table.h"
#include "filechooser/chooser_paths.h"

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

 private:
  void showFolder(const chooser::ChooserPath& path, const QStringList& subfolders);

  const drives::DriveTable& table_;
  std::optional<chooser::ChooserPath> current_;
  struct CurrentFolder {
    chooser::ChooserPath folder;
    std::filesystem::path root;  // of the drive's volume when the folder was current
  };
  QHash<char, CurrentFolder> currentOfDrive_;
};
