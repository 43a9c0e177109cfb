#pragma once
// Follows one folder on disk for a list that shows it: it tells when an entry is made, removed or
// renamed there, and when the folder itself goes. While the folder is gone, the nearest folder
// above it that is there is watched instead, so that the folder made again is noticed too. The
// folder above the watched one is watched as well, which also tells of changes beside it.

#include <QFileSystemWatcher>
#include <QObject>
#include <filesystem>
#include <optional>

class FolderWatch : public QObject {
  Q_OBJECT

 public:
  explicit FolderWatch(QObject* parent = nullptr);

  // Follows `folder` from now on; nullopt follows nothing.
  void follow(const std::optional<std::filesystem::path>& folder);

 signals:
  // The folder's entries may have changed, or the folder has gone or come back.
  void changed();

 private:
  void watch();

  std::optional<std::filesystem::path> folder_;
  QFileSystemWatcher watcher_;
};
