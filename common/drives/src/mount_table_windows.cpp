#include "drives/mount_table.h"

namespace drives {

// Windows keeps no table of mounts to read or watch: the handle is never open, and nothing
// changes in it. Its drives come from the system itself (system_drives_windows.cpp).
MountTableFile::MountTableFile(const std::filesystem::path&) {}

MountTableFile::~MountTableFile() = default;

bool MountTableFile::reopenAfterFork() {
  return false;
}

bool MountTableFile::changedSinceLastCheck() {
  return false;
}

short MountTableFile::changeEvents() {
  return 0;
}

bool MountTableFile::changedIn(short) {
  return false;
}

std::string MountTableFile::read() const {
  return {};
}

}  // namespace drives
