#include <windows.h>
// windows.h first: io.h's handle functions need its types.
#include <fcntl.h>
#include <io.h>

#include <QDir>

#include "failures/runtime_failure.h"
#include "wizards/run_output.h"
#include "wizards/run_progress.h"

namespace {

// The run's lock: one byte far beyond any text a run writes. Windows locks are binding for the
// bytes they cover, so a lock on the text itself would also stop the engine's appends; this one
// only meets the lock of another run.
constexpr DWORD lockOffsetHigh = 0x7FFFFFFF;

constexpr DWORD shareEverything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

QString systemError() {
  return qt_error_string(static_cast<int>(GetLastError()));
}

[[noreturn]] void notCreated(const QString& typed, const QString& why) {
  throw RuntimeFailure(
      QStringLiteral("The output file %1 could not be created: %2").arg(typed, why));
}

const wchar_t* wide(const QString& text) {
  return reinterpret_cast<const wchar_t*>(text.utf16());
}

bool identityOf(HANDLE handle, std::uint64_t& volume, std::uint64_t& index) {
  BY_HANDLE_FILE_INFORMATION found{};
  if (!GetFileInformationByHandle(handle, &found)) return false;
  volume = found.dwVolumeSerialNumber;
  index = (static_cast<std::uint64_t>(found.nFileIndexHigh) << 32) | found.nFileIndexLow;
  return true;
}

}  // namespace

RunOutput::RunOutput(const QString& typed, const QString& fileName)
    : typed_(typed), nativeName_(QDir::toNativeSeparators(fileName).toUtf8()) {
  const QString native = QDir::toNativeSeparators(fileName);
  HANDLE handle = CreateFileW(wide(native), GENERIC_WRITE | FILE_READ_ATTRIBUTES, shareEverything,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) notCreated(typed_, systemError());
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    notCreated(typed_, QStringLiteral("no descriptor for its handle"));
  }
  if (!file_.open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered,
                  QFileDevice::AutoCloseHandle)) {
    _close(descriptor);
    notCreated(typed_, file_.errorString());
  }
  regular_ = GetFileType(handle) == FILE_TYPE_DISK;
  if (!regular_) return;
  if (!identityOf(handle, device_, inode_)) notCreated(typed_, systemError());
  OVERLAPPED at{};
  at.OffsetHigh = lockOffsetHigh;
  if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) &&
      GetLastError() == ERROR_LOCK_VIOLATION) {
    throw RuntimeFailure(
        QStringLiteral("The output file %1 is being written by another run").arg(typed_));
  }
  if (!SetEndOfFile(handle)) notCreated(typed_, systemError());
}

// The lock holds the file itself under every name it has on Windows, which has no overlay mounts
// that show one file as two; other programs that write to it are left to the engine's checks.
void RunOutput::checkFirstAppend() const {}

void RunOutput::removeCancelled(const RunCancelled& cancelled) {
  const QString native = QString::fromUtf8(nativeName_);
  bool stillOurs = false;
  if (regular_) {
    HANDLE atPath = CreateFileW(wide(native), FILE_READ_ATTRIBUTES, shareEverything, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    stillOurs = atPath != INVALID_HANDLE_VALUE && identityOf(atPath, volume, index) &&
                volume == device_ && index == inode_;
    if (atPath != INVALID_HANDLE_VALUE) CloseHandle(atPath);
  }
  // Marked for deletion now, gone when the run closes its handle.
  if (stillOurs && !DeleteFileW(wide(native))) {
    throw RunCancelled(
        cancelled.description() +
        QStringLiteral("; the output file %1 could not be removed: %2").arg(typed_, systemError()));
  }
  if (stillOurs) {
    throw RunCancelled(cancelled.description() +
                       QStringLiteral("; the output file %1 was removed").arg(typed_));
  }
  throw cancelled;
}
