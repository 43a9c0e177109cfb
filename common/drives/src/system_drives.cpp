#include <fstream>
#include <sstream>
#include <system_error>

#include "drives/drive_table.h"

namespace drives {

namespace {

// /proc/mounts escapes blanks and a few other characters as a backslash and three octal digits.
std::string unescapeMountField(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string digits = field.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string::npos) {
        out += static_cast<char>(std::stoi(digits, nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

bool isRemovableMountPoint(const std::string& mountPoint) {
  for (const char* prefix : {"/media/", "/run/media/", "/mnt/"}) {
    if (mountPoint.rfind(prefix, 0) == 0 && mountPoint.size() > std::string(prefix).size()) {
      return true;
    }
  }
  return false;
}

}  // namespace

DriveTable DriveTable::system() {
  std::vector<Drive> drives;
  std::error_code error;
  if (std::filesystem::exists("/dev/fd0", error)) {
    drives.push_back({'a', "/media/floppy", DriveState::noDisk, ""});
  }
  drives.push_back({'c', "/", DriveState::ready, ""});

  std::ifstream mounts("/proc/mounts");
  std::string line;
  char next = 'd';
  while (next <= 'z' && std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::string device, mountPoint;
    fields >> device >> mountPoint;
    mountPoint = unescapeMountField(mountPoint);
    if (!isRemovableMountPoint(mountPoint)) continue;
    const std::filesystem::path root(mountPoint);
    const bool readable = std::filesystem::is_directory(root, error);
    drives.push_back({next, root, readable ? DriveState::ready : DriveState::notReady,
                      " [" + root.filename().string() + "]"});
    ++next;
  }
  return DriveTable(std::move(drives));
}

}  // namespace drives
