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
  for (std::filesystem::path watched = *folder_; !watcher_.addPath(chooser::fromFsPath(watched));
       watched = watched.parent_path()) {
    if (watched == watched.parent_path()) return;
  }
}
