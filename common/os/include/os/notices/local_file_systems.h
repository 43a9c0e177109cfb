#pragma once
// The file systems on which the kernel's change notices are exact: every change to a file goes
// through this machine's kernel. A network or user-space file system (nfs, cifs, fuse, 9p, ...)
// can be changed by others without a notice, so paths on those are checked by a stat at each call.

#include <optional>

namespace engine {

enum class FileSystemKind {
  local,  // known to change only through this machine's kernel
  other,  // a network or user-space file system, or one not known
};

// The kind of the file system that `path` lies on; nullopt where that cannot be asked, with errno
// ENOENT where nothing is at `path`.
std::optional<FileSystemKind> fileSystemKindAt(const char* path);

bool isLocalFileSystem(FileSystemKind kind);

}  // namespace engine
