#include <windows.h>

#include <array>
#include "drives/text_paths.h"
#include "os/notices/local_file_systems.h"

namespace engine {

// The watches hold a handle open on every folder of a path (windows_watches.cpp), which would
// keep a removable volume from being taken out: only the machine's fixed disks count, and paths
// on any other volume are checked by a status at each call.
std::optional<FileSystemKind> fileSystemKindAt(const char* path) {
  std::array<wchar_t, MAX_PATH + 1> root{};
  // The engine's paths are the system's 8-bit text (see paths/native_paths.h).
  if (!GetVolumePathNameW(drives::pathOfSystemText(path).c_str(), root.data(),
                          static_cast<DWORD>(root.size()))) {
    return std::nullopt;
  }
  const UINT type = GetDriveTypeW(root.data());
  return type == DRIVE_FIXED || type == DRIVE_RAMDISK ? FileSystemKind::local
                                                      : FileSystemKind::other;
}

bool isLocalFileSystem(FileSystemKind kind) {
  return kind == FileSystemKind::local;
}

}  // namespace engine
