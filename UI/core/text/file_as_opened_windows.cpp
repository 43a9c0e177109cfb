/*
 * Records what an open file is at construction and later checks that it is still the same file
 * with the same content. Both moments go through identityOf, which queries a HANDLE: an open QFile
 * supplies its own, and a path is opened briefly to get one. The constructor stores the first
 * answer in the members; checkUnchanged compares them with the open file and with whatever its
 * path names now. A mismatch is raised as a RuntimeFailure naming the file.
 */
#include <windows.h>
// windows.h first: io.h's handle functions need its types.
#include <io.h>

#include <QDir>
#include <QFile>

#include "failures/runtime_failure.h"
#include "text/file_as_opened.h"

namespace {

struct Identity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool regular = false;
  qint64 size = 0;
  timespec modified{};
};

// The system's time stamps count 100-nanosecond ticks; only compared, never shown.
timespec timeOf(const FILETIME& time) {
  // Ten million ticks make a second: 25,000,003 ticks give 2 seconds and 500,000,300 nanoseconds.
  // The seconds keep FILETIME's own starting point, so they are not Unix times.
  const auto ticks = (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return {static_cast<time_t>(ticks / 10'000'000), static_cast<long>(ticks % 10'000'000 * 100)};
}

bool identityOf(HANDLE handle, Identity& identity) {
  BY_HANDLE_FILE_INFORMATION found{};
  if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &found)) return false;
  identity.volume = found.dwVolumeSerialNumber;
  identity.index = (static_cast<std::uint64_t>(found.nFileIndexHigh) << 32) | found.nFileIndexLow;
  // A folder's handle can report FILE_TYPE_DISK too, so the attribute is tested as well.
  identity.regular = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                     GetFileType(handle) == FILE_TYPE_DISK;
  identity.size = static_cast<qint64>((static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) |
                                      found.nFileSizeLow);
  identity.modified = timeOf(found.ftLastWriteTime);
  return true;
}

bool identityOfOpen(const QFile& file, Identity& identity) {
  return identityOf(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle())), identity);
}

bool identityAtPath(const QString& path, Identity& identity) {
  const QString native = QDir::toNativeSeparators(path);
  // Asking only for attributes and sharing everything lets this open succeed beside programs that
  // have the file open; backup semantics let it open a folder too.
  HANDLE handle =
      CreateFileW(reinterpret_cast<const wchar_t*>(native.utf16()), FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const bool found = identityOf(handle, identity);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  return found;
}

// Reads the thread's last error, so call it straight after the failure, before another system call
// replaces the code.
[[noreturn]] void unreadable(const QString& name) {
  throw RuntimeFailure(QStringLiteral("The file %1 could not be read: %2")
                           .arg(name, qt_error_string(static_cast<int>(GetLastError()))));
}

[[noreturn]] void changed(const QString& name, const QString& how) {
  throw RuntimeFailure(
      QStringLiteral("The file %1 changed while it was being read: %2").arg(name, how));
}

}  // namespace

// Keeps a reference to `file`, which must stay open until the last checkUnchanged.
FileAsOpened::FileAsOpened(const QFile& file, QString name)
    : file_(file), name_(std::move(name)), writes_(file) {
  Identity identity;
  if (!identityOfOpen(file_, identity)) unreadable(name_);
  device_ = identity.volume;
  inode_ = identity.index;
  regular_ = identity.regular;
  size_ = identity.size;
  modified_ = identity.modified;
}

void FileAsOpened::checkUnchanged(qint64 bytesRead) const {
  Identity opened;
  if (!identityOfOpen(file_, opened)) unreadable(name_);
  // Both counts must match the first size: 100 bytes at the start and 100 now still fail if only
  // 90 were read.
  if (regular_ && (opened.size != size_ || bytesRead != size_)) {
    changed(name_, QStringLiteral("it held %1 bytes when the run began, %2 bytes were read, "
                                  "and it holds %3 bytes now")
                       .arg(size_)
                       .arg(bytesRead)
                       .arg(opened.size));
  }
  Identity atPath;
  if (!identityAtPath(file_.fileName(), atPath)) {
    changed(name_, QStringLiteral("it is no longer at its path"));
  }
  // A program that saves by renaming a new file over the old one leaves the open handle on the old
  // file, unchanged; the path's volume and index reveal the swap.
  if (atPath.volume != device_ || atPath.index != inode_) {
    changed(name_, QStringLiteral("another file has taken its place"));
  }
  // What a pipe or a device gives is written as it is read: only a regular file is held to its
  // content.
  if (!regular_) return;
  if (writes_.heard()) changed(name_, QStringLiteral("it was written to"));
  if (opened.modified.tv_sec != modified_.tv_sec || opened.modified.tv_nsec != modified_.tv_nsec) {
    changed(name_, QStringLiteral("its modification time changed"));
  }
}
