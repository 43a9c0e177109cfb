#include <windows.h>

#include <string>

#include "drives/drive_table.h"
#include "drives/text_paths.h"

namespace drives {

namespace {

// Asks the drive itself, without the system's "insert a disk" box for an empty one.
Drive driveWithLetter(char letter) {
  Drive drive{letter, std::string{letter, ':', '\\'}, DriveState::ready, ""};
  const std::string root = drive.root.string();
  const UINT type = GetDriveTypeA(root.c_str());
  char name[MAX_PATH + 1] = "";
  DWORD previousMode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
  const bool readable =
      GetVolumeInformationA(root.c_str(), name, sizeof name, nullptr, nullptr, nullptr, nullptr, 0);
  SetThreadErrorMode(previousMode, nullptr);
  if (!readable) {
    const bool removable = type == DRIVE_REMOVABLE || type == DRIVE_CDROM;
    drive.state = removable ? DriveState::noDisk : DriveState::notReady;
  } else if (name[0] != '\0') {
    drive.label = std::string(" [") + name + "]";
  }
  return drive;
}

}  // namespace

// The system's own drives, as it lists them now: "a:" only where there is a floppy drive.
DriveTable DriveTable::system() {
  std::vector<Drive> drives;
  const DWORD present = GetLogicalDrives();
  for (int index = 0; index < 26; ++index) {
    if ((present >> index) & 1) drives.push_back(driveWithLetter(static_cast<char>('a' + index)));
  }
  return DriveTable(std::move(drives));
}

// Paths are native on Windows: drive letters are the system's own, and "\" and "/" both separate
// folders already.
std::filesystem::path resolveOnSystem(std::string_view path) {
  return pathOfSystemText(path);
}

}  // namespace drives
