#pragma once
// The kernel's table of mounts (/proc/self/mountinfo): its lines, and an open handle on it that
// tells when the table has changed.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace drives {

// The fields of one mountinfo line that decide whether a mount is a drive.
struct Mount {
  std::string device;      // "major:minor" of the mounted file system
  std::string root;        // the folder of that file system seen at the mount point; "/" for all
  std::string mountPoint;  // unescaped
  std::vector<std::string> options;  // the mount's own options: "rw" or "ro", "nosuid", ...
  std::string fsType;
  std::string source;  // "/dev/sdb1", "tmpfs", "none", "server:/export"; unescaped

  bool readOnly() const;
};

// The mounts of `text` in the table's order, so that of two mounts on one point the later lies
// over the earlier. Lines not in the table's format are left out.
std::vector<Mount> parseMountInfo(std::string_view text);

// An open mount table. The kernel marks the handle at every mount and unmount in the process's
// namespace; poll() reports the mark as POLLPRI and clears it. A mount over a folder or a file
// changes what a path names without any notice on the path itself: the drive layer and the
// engine's watches of paths both learn of mounts from this one signal.
class MountTableFile {
 public:
  explicit MountTableFile(const std::filesystem::path& path = "/proc/self/mountinfo");
  // Closes the table; out of line, as only some systems have one to close.
  ~MountTableFile();  // NOLINT(performance-trivially-destructible)
  MountTableFile(const MountTableFile&) = delete;
  MountTableFile& operator=(const MountTableFile&) = delete;

  // Whether the table could be opened: a table that is not open counts as changed at every check.
  bool opened() const { return native_ != -1; }
  // The system's handle on the open table (a descriptor, to watch for POLLPRI), for a caller that
  // waits on it together with others; -1 when it is not open.
  std::intptr_t native() const { return native_; }
  // Whether the table changed since the last check (or the handle was opened); does not wait.
  bool changedSinceLastCheck();
  // In a child process made by fork, which shares the parent's handle (a check by either would
  // take the other's mark), opens a handle of its own and returns true: the table may have
  // changed unseen. false in the process that opened the handle. changedSinceLastCheck does this
  // itself; a caller that polls native() calls it first.
  bool reopenAfterFork();
  // For a caller that polls the handle together with others: the events to ask poll() for,
  // and whether the events it returned say "changed".
  static short changeEvents();
  static bool changedIn(short returned);
  // The whole table as it is now, read from its start. "" when it cannot be read.
  std::string read() const;

 private:
  std::filesystem::path path_;
  std::intptr_t native_ = -1;
  std::intptr_t openedBy_ = 0;  // the process's id
};

}  // namespace drives
