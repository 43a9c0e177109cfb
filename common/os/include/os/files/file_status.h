#pragma once
// The status of a file as the engine compares it from one call to the next, read through an open
// file (cheaper than a path lookup, and about the file itself whatever its path now names)
// or at a path.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "os/files/system_file.h"

namespace engine {

// On Windows the device is the volume's serial number, the inode the file's index on it, both
// from the open handle; the mode tells only the type, and there is no owner or group.
struct FileStatus {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  // Nanoseconds since the epoch; 0 where the file system keeps no birth time. Together with the
  // device and the inode it tells a new file from an old one whose inode number it took over.
  std::int64_t born = 0;
  std::int64_t size = 0;
  std::int64_t modified = 0;  // only when asked for, as below
  std::int64_t changed = 0;
  std::uint32_t mode = 0;  // type and permissions
  std::uint32_t owner = 0;
  std::uint32_t group = 0;

  bool regular() const;
  // The same file, not merely the same path.
  bool sameFileAs(const FileStatus& other) const {
    return device == other.device && inode == other.inode && born == other.born;
  }
  // Who may open it how: what a fresh open would decide by.
  bool sameAccessAs(const FileStatus& other) const {
    return mode == other.mode && owner == other.owner && group == other.group;
  }
};

// Whether the modification and change times are read. Asking for them costs a file that is being
// written: the kernel then gives its next write a fine-grained time stamp, so that the change
// shows, and that write updates the inode where it would otherwise leave it alone within a tick.
// A file that the engine appends to is therefore checked without them.
enum class Times { skipped, read };

// nullopt when the status cannot be read (for a path: nothing there, or no way to it).
std::optional<FileStatus> statusOf(const SystemFile& file, Times times);
// The same for a file on a volume that the caller knows already (the path it opened has stayed on
// one volume since the caller last read the device): its device may be left 0, for the caller to
// put in where it is. On Windows the volume's serial number is the dearest part of a status (under
// Wine a round trip to another process, about a millisecond), and this asks for none; elsewhere the
// device comes with the rest at no cost.
std::optional<FileStatus> statusOnKnownVolume(const SystemFile& file, Times times);
std::optional<FileStatus> statusAt(const char* path, Times times);
// At a path in the system's own form (UTF-16 on Windows), links followed.
std::optional<FileStatus> statusAt(const std::filesystem::path& path, Times times);
// Of the file that the C runtime's descriptor `descriptor` holds open: what a QFile or a stream
// of the C library gives (on Windows the runtime's number for one of the system's handles).
std::optional<FileStatus> statusOfDescriptor(int descriptor, Times times);

// Whether both paths, links followed, name one and the same existing file.
inline bool sameFileAt(const char* first, const char* second) {
  const std::optional<FileStatus> one = statusAt(first, Times::skipped);
  const std::optional<FileStatus> other = one ? statusAt(second, Times::skipped) : std::nullopt;
  return other && one->sameFileAs(*other);
}

// The size alone, which the kernel gives for less than the whole status.
std::optional<std::int64_t> sizeOf(const SystemFile& file);

}  // namespace engine
