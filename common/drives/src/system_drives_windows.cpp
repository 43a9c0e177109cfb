#include <windows.h>
// windows.h first: dbt.h needs its types.
#include <dbt.h>

#include <string>

#include "drives/drive_table.h"
#include "drives/system_drives.h"
#include "drives/text_paths.h"

namespace drives {

namespace {

// The drive list shows labels as UTF-8, as POSIX systems name their volumes.
std::string utf8Of(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string converted(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, converted.data(), size, nullptr, nullptr);
  converted.pop_back();  // the terminating zero
  return converted;
}

// Asks the drive itself, without the system's "insert a disk" box for an empty one.
Drive driveWithLetter(char letter) {
  Drive drive{letter, std::string{letter, ':', '\\'}, DriveState::ready, ""};
  const std::wstring root = drive.root.native();
  const UINT type = GetDriveTypeW(root.c_str());
  wchar_t name[MAX_PATH + 1] = L"";
  DWORD previousMode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
  const bool readable = GetVolumeInformationW(root.c_str(), name, MAX_PATH + 1, nullptr, nullptr,
                                              nullptr, nullptr, 0);
  SetThreadErrorMode(previousMode, nullptr);
  if (!readable) {
    const bool removable = type == DRIVE_REMOVABLE || type == DRIVE_CDROM;
    drive.state = removable ? DriveState::noDisk : DriveState::notReady;
  } else if (name[0] != L'\0') {
    drive.label = " [" + utf8Of(name) + "]";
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

const std::vector<std::string>& defaultDriveFolders() {
  // Windows' drives are its own, not volumes mounted under folders.
  static const std::vector<std::string> none;
  return none;
}

DriveTable readDrives(const MountTableFile&, const std::vector<std::string>&) {
  return DriveTable::system();
}

bool isDriveChangeMessage(const void* message) {
  const MSG* msg = static_cast<const MSG*>(message);
  return msg->message == WM_DEVICECHANGE &&
         (msg->wParam == DBT_DEVICEARRIVAL || msg->wParam == DBT_DEVICEREMOVECOMPLETE);
}

// Paths are native on Windows: drive letters are the system's own, and "\" and "/" both separate
// folders already.
std::filesystem::path resolveOnSystem(std::string_view path) {
  return pathOfSystemText(path);
}

bool followsMounts(std::string_view) {
  return false;
}

}  // namespace drives
