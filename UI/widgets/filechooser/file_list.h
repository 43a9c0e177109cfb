#pragma once
// The file list (filelist): the names of the regular files in one folder, sorted. While it shows
// a folder it follows it: files created, removed or renamed there appear and vanish by themselves,
// the selected file staying selected while it is there.

#include <QListWidget>
#include <filesystem>
#include <optional>

#include "drives/drive_table.h"
#include "filechooser/folder_watch.h"

class FileList : public QListWidget {
  Q_OBJECT

 public:
  // `table` must outlive the list.
  explicit FileList(const drives::DriveTable& table, QWidget* parent = nullptr);

  // Lists the files of the folder `path` ("c:\tmp") afresh, with no file selected. A folder that
  // cannot be read shows no files.
  void setPath(const QString& path);
  QString Path() const { return path_; }
  // The position of the selected file, from 0; -1 when no file is selected.
  short ListIndex() const;
  // Selects the file at `index`; a negative index clears the selection.
  void setListIndex(short index);
  // The name of the selected file, without its folder; "" when none is selected.
  QString FileName() const;
  // Selects the file called exactly `name`; false when the list has no such file.
  bool selectFileName(const QString& name);

 protected:
  bool event(QEvent* event) override;

 private:
  // The names of the files of `folder`; none when it cannot be read.
  static QStringList filesOf(const std::filesystem::path& folder);
  // Shows `names`, selecting `selected` where it is one of them.
  void showNames(const QStringList& names, const QString& selected);
  void folderChanged();

  const drives::DriveTable& table_;
  QString path_;
  std::optional<std::filesystem::path> folder_;
  FolderWatch watch_;
};
