#include <windows.h>
// windows.h first: io.h's handle functions need its types.
#include <io.h>
#include <winternl.h>

#include "drives/text_paths.h"
#include "files/windows_files.h"
#include "os/files/file_status.h"

namespace engine {

namespace {

// The type bits of a POSIX mode, which the engine's checks read: a directory or a regular file.
constexpr std::uint32_t directoryType = 0040000;
constexpr std::uint32_t regularType = 0100000;
constexpr std::uint32_t characterDeviceType = 0020000;
constexpr std::uint32_t pipeType = 0010000;

// The system counts 100-nanosecond ticks since 1601; the engine compares times with its clock's,
// which count from 1970.
constexpr std::int64_t ticksFrom1601To1970 = 116444736000000000;

std::int64_t nanosecondsOf(std::int64_t ticks) {
  return (ticks - ticksFrom1601To1970) * 100;
}

std::int64_t nanosecondsOf(const FILETIME& time) {
  return nanosecondsOf(static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime));
}

std::int64_t nanosecondsOf(const LARGE_INTEGER& time) {
  return nanosecondsOf(time.QuadPart);
}

// The type and the one permission that the engine's checks read, from the file's attributes.
std::uint32_t modeOf(HANDLE handle, DWORD attributes) {
  std::uint32_t mode = 0;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    mode = directoryType;
  } else if (GetFileType(handle) == FILE_TYPE_DISK) {
    mode = regularType;
  }
  // The read-only attribute is the one permission a fresh open for writing decides by.
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) mode |= 1;
  return mode;
}

// The file's index on its volume alone, from the file system's own query in ntdll: looked up
// there rather than linked, so that ntdll's import library, which carries C library functions and
// the unwinder's too, supplies nothing else to the binary.
bool fileIndexOf(HANDLE handle, FILE_INTERNAL_INFORMATION& index) {
  using Query = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS);
  static const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationFile")));
  IO_STATUS_BLOCK done{};
  return query != nullptr &&
         query(handle, &done, &index, sizeof index, FileInternalInformation) >= 0;
}

std::optional<FileStatus> statusFromHandle(HANDLE handle, Times times) {
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  FileStatus status;
  BY_HANDLE_FILE_INFORMATION found{};
  if (!GetFileInformationByHandle(handle, &found)) {
    // A console, NUL or a pipe has no volume nor index: only its type, as a POSIX system gives
    // for a device.
    const DWORD type = GetFileType(handle);
    if (type != FILE_TYPE_CHAR && type != FILE_TYPE_PIPE) return std::nullopt;
    status.mode = type == FILE_TYPE_CHAR ? characterDeviceType : pipeType;
    return status;
  }
  status.device = found.dwVolumeSerialNumber;
  status.inode = (static_cast<std::uint64_t>(found.nFileIndexHigh) << 32) | found.nFileIndexLow;
  // No birth time: a file's creation time can be set by anyone who may write it (and Wine takes
  // it from the change time), while the file index is never reused on a volume while the file
  // lives.
  status.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) |
                                          found.nFileSizeLow);
  if (times == Times::read) {
    status.modified = nanosecondsOf(found.ftLastWriteTime);
    FILE_BASIC_INFO basic{};
    status.changed = GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)
                         ? nanosecondsOf(basic.ChangeTime)
                         : status.modified;
  }
  status.mode = modeOf(handle, found.dwFileAttributes);
  return status;
}

}  // namespace

bool FileStatus::regular() const {
  return (mode & ~std::uint32_t{1}) == regularType;
}

std::optional<FileStatus> statusOf(const SystemFile& file, Times times) {
  return statusFromHandle(handleOf(file), times);
}

std::optional<FileStatus> statusOnKnownVolume(const SystemFile& file, Times times) {
  // The file's own information, in three queries of the file system that leave the volume alone
  // (GetFileInformationByHandle asks for the volume's serial number too).
  HANDLE handle = handleOf(file);
  FILE_BASIC_INFO basic{};
  FILE_STANDARD_INFO standard{};
  FILE_INTERNAL_INFORMATION index{};
  if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) ||
      !GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard) ||
      !fileIndexOf(handle, index)) {
    return statusFromHandle(handle, times);
  }
  FileStatus status;
  status.inode = static_cast<std::uint64_t>(index.IndexNumber.QuadPart);
  status.size = standard.EndOfFile.QuadPart;
  if (times == Times::read) {
    status.modified = nanosecondsOf(basic.LastWriteTime);
    status.changed = nanosecondsOf(basic.ChangeTime);
  }
  status.mode = modeOf(handle, basic.FileAttributes);
  return status;
}

std::optional<FileStatus> statusAt(const std::filesystem::path& path, Times times) {
  // Attributes only, so that a file open elsewhere without sharing still answers; links followed.
  HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, shareEverything, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<FileStatus> status = statusFromHandle(handle, times);
  CloseHandle(handle);
  return status;
}

std::optional<FileStatus> statusAt(const char* path, Times times) {
  // The engine's paths are the system's 8-bit text (see paths/native_paths.h).
  return statusAt(drives::pathOfSystemText(path), times);
}

std::optional<FileStatus> statusOfDescriptor(int descriptor, Times times) {
  // The C runtime hands out the descriptor's HANDLE as an integer of the same width.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return statusFromHandle(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)), times);
}

std::optional<std::int64_t> sizeOf(const SystemFile& file) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handleOf(file), &size)) return std::nullopt;
  return size.QuadPart;
}

}  // namespace engine
