#include "filechooser/folder_watch.h"

#include "filechooser/file_system_names.h"

FolderWatch::FolderWatch(QObject* parent) : QObject(parent) {
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
    // A folder that went, or came back, moves the watch before anyone looks again.
    watch();
    emit changed();
  });
}

void FolderWatch::follow(const std::optional<std::filesystem::path>& folder) {
  folder_ = folder;
  watch();
}

void FolderWatch::watch() {
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  if (!folder_) return;
  std::filesystem::path watched = *folder_;
  while (!watcher_.addPath(chooser::fromFsPath(watched))) {
    if (watched == watched.parent_path()) return;
    watched = watched.parent_path();
  }
  // The folder above tells too when the folder's name goes: a watch of a folder on Windows is not
  // told that the folder itself was removed.
  if (watched != watched.parent_path())
    watcher_.addPath(chooser::fromFsPath(watched.parent_path()));
}
