#include <windows.h>
// windows.h first: io.h's handle functions need its types.
#include <fcntl.h>
#include <io.h>

#include "files/windows_files.h"
#include "os/errors/system_error_text.h"
#include "os/files/file_status.h"
#include "os/files/output_file.h"

namespace engine {

namespace {

// The run's lock: one byte far beyond any text a run writes (see output_file.h).
constexpr DWORD lockOffsetHigh = 0x7FFFFFFF;

HANDLE handleOfDescriptor(int descriptor) {
  // The C runtime hands out the descriptor's HANDLE as an integer of the same width.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

}  // namespace

int openOutputWithoutEmptying(const std::filesystem::path& path, bool& pipeOrSocket) {
  pipeOrSocket = false;
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, shareEverything,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return -1;
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    // The C runtime's table of descriptors is full.
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
  }
  return descriptor;
}

void closeDescriptor(int descriptor) {
  _close(descriptor);
}

bool lockAgainstOtherRuns(int descriptor) {
  OVERLAPPED at{};
  at.OffsetHigh = lockOffsetHigh;
  return LockFileEx(handleOfDescriptor(descriptor),
                    LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) ||
         GetLastError() != ERROR_LOCK_VIOLATION;
}

bool emptyOpenFile(int descriptor) {
  return SetEndOfFile(handleOfDescriptor(descriptor));
}

std::optional<std::string> readOpenFileStart(int, std::size_t) {
  return std::nullopt;
}

RemovalOutcome removeOpenFile(const std::filesystem::path& path, int descriptor) {
  const std::optional<FileStatus> held = statusOfDescriptor(descriptor, Times::skipped);
  const std::optional<FileStatus> atPath = held ? statusAt(path, Times::skipped) : std::nullopt;
  if (!atPath || !atPath->sameFileAs(*held)) return {};
  // Marked for deletion now, gone when the run closes its handle.
  if (!DeleteFileW(path.c_str())) return {Removal::failed, systemErrorText(), {}};
  return {Removal::removed, {}, {}};
}

}  // namespace engine
