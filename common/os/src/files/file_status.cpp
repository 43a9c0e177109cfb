/*
 * Fills a FileStatus from one statx call, made on a path or, with an empty path and AT_EMPTY_PATH,
 * on an open descriptor. A failed call gives nullopt and leaves the reason in errno. Path queries
 * follow symbolic links, as no flag forbids it. The size query alone goes another way, by seeking.
 */
#include "os/files/file_status.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "files/posix_files.h"

namespace engine {

namespace {

constexpr unsigned int withoutTimes =
    STATX_TYPE | STATX_MODE | STATX_UID | STATX_GID | STATX_INO | STATX_SIZE | STATX_BTIME;

// 2 s and 5 ns give 2000000005; a time before 1970 comes out negative.
std::int64_t nanosecondsOf(const struct statx_timestamp& time) {
  return time.tv_sec * 1'000'000'000 + time.tv_nsec;
}

std::optional<FileStatus> statusFrom(int folder, const char* path, int flags, Times times) {
  const unsigned int wanted =
      times == Times::read ? withoutTimes | STATX_MTIME | STATX_CTIME : withoutTimes;
  struct statx found {};
  if (::statx(folder, path, flags | AT_STATX_SYNC_AS_STAT, wanted, &found) != 0) {
    return std::nullopt;
  }
  FileStatus status;
  status.device = makedev(found.stx_dev_major, found.stx_dev_minor);
  status.inode = found.stx_ino;
  // Not every file system records a birth time; the returned mask tells, and 0 stands for none.
  status.born = (found.stx_mask & STATX_BTIME) != 0 ? nanosecondsOf(found.stx_btime) : 0;
  status.size = static_cast<std::int64_t>(found.stx_size);
  if (times == Times::read) {
    status.modified = nanosecondsOf(found.stx_mtime);
    status.changed = nanosecondsOf(found.stx_ctime);
  }
  status.mode = found.stx_mode;
  status.owner = found.stx_uid;
  status.group = found.stx_gid;
  return status;
}

}  // namespace

bool FileStatus::regular() const {
  return S_ISREG(mode);
}

std::optional<FileStatus> statusOf(const SystemFile& file, Times times) {
  return statusFrom(descriptorOf(file), "", AT_EMPTY_PATH, times);
}

std::optional<FileStatus> statusOnKnownVolume(const SystemFile& file, Times times) {
  return statusOf(file, times);
}

std::optional<FileStatus> statusAt(const char* path, Times times) {
  return statusFrom(AT_FDCWD, path, 0, times);
}

std::optional<FileStatus> statusAt(const std::filesystem::path& path, Times times) {
  return statusAt(path.c_str(), times);
}

std::optional<FileStatus> statusOfDescriptor(int descriptor, Times times) {
  return statusFrom(descriptor, "", AT_EMPTY_PATH, times);
}

std::optional<std::int64_t> sizeOf(const SystemFile& file) {
  // This moves the open file's offset to its end, so a read that follows starts there unless the
  // offset is set back.
  const off_t end = ::lseek(descriptorOf(file), 0, SEEK_END);
  if (end < 0) return std::nullopt;
  return end;
}

}  // namespace engine
