#include <windows.h>
// windows.h first: io.h's handle functions need its types.
#include <io.h>

#include <QDir>
#include <QFile>

#include "text/file_identity.h"

namespace {

// The system's time stamps count 100-nanosecond ticks; only compared, never shown.
timespec timeOf(const FILETIME& time) {
  const auto ticks = (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return {static_cast<time_t>(ticks / 10'000'000), static_cast<long>(ticks % 10'000'000 * 100)};
}

bool identityOf(HANDLE handle, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION found{};
  if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &found)) return false;
  identity.volume = found.dwVolumeSerialNumber;
  identity.index = (static_cast<std::uint64_t>(found.nFileIndexHigh) << 32) | found.nFileIndexLow;
  identity.regular = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                     GetFileType(handle) == FILE_TYPE_DISK;
  identity.size = static_cast<qint64>((static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) |
                                      found.nFileSizeLow);
  identity.modified = timeOf(found.ftLastWriteTime);
  // The change time, which SetFileTime can set too but which a copy that keeps times leaves new.
  FILE_BASIC_INFO basic{};
  if (GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) {
    const auto ticks = static_cast<std::uint64_t>(basic.ChangeTime.QuadPart);
    identity.changed = {static_cast<time_t>(ticks / 10'000'000),
                        static_cast<long>(ticks % 10'000'000 * 100)};
  } else {
    identity.changed = identity.modified;
  }
  return true;
}

}  // namespace

bool identityOfOpen(const QFile& file, FileIdentity& identity) {
  // The C runtime hands out the descriptor's HANDLE as an integer of the same width.
  const intptr_t handle = _get_osfhandle(file.handle());
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return identityOf(reinterpret_cast<HANDLE>(handle), identity);
}

bool identityAtPath(const QString& path, FileIdentity& identity) {
  const QString native = QDir::toNativeSeparators(path);
  HANDLE handle =
      CreateFileW(reinterpret_cast<const wchar_t*>(native.utf16()), FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const bool found = identityOf(handle, identity);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  return found;
}

QString lastSystemError() {
  return qt_error_string(static_cast<int>(GetLastError()));
}
