#include "os/notices/local_file_systems.h"

namespace engine {

// No path is watched on Windows (path_watcher_windows.cpp): every file system counts as one whose
// changes may go unnoticed.
std::optional<FileSystemKind> fileSystemKindAt(const char*) {
  return FileSystemKind::other;
}

bool isLocalFileSystem(FileSystemKind kind) {
  return kind == FileSystemKind::local;
}

}  // namespace engine
