#pragma once
// The drives of this machine, a function of its mount table alone, so that the program and the
// engine, each reading the table for itself, give every volume the same letter.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "drives/drive_table.h"
#include "drives/mount_table.h"

namespace drives {

// The folders under which users and the desktop mount their volumes.
const std::vector<std::string>& defaultDriveFolders();

// Whether `mount` is a volume that a user would call a drive: mounted below one of `folders`, a
// whole file system that is mounted nowhere else outside them (not a bind mount of a system
// folder), not a kernel interface, and writable unless it is a device such as a disc. `mounts` is
// the whole table, for the test of where else the file system is mounted.
bool isUserVolume(const Mount& mount, const std::vector<Mount>& mounts,
                  const std::vector<std::string>& folders);

// The letter that a volume mounted at `mountPoint` takes when no other volume has it: one of
// "d:" to "z:", from a hash of the mount point, so that it does not depend on the other volumes.
char preferredLetter(std::string_view mountPoint);

// The drives of a machine whose mount table is `mounts`: "c:" is "/"; "a:" is the floppy drive
// when `floppyDevice` (its volume when one is mounted, else without a disk); every other user
// volume takes its preferred letter, or, when a volume whose mount point sorts before it has
// that letter, the next free one after it (from "z:" on to "d:"). Volumes beyond the 23 letters
// get none.
DriveTable drivesOfMounts(const std::vector<Mount>& mounts, const std::vector<std::string>& folders,
                          bool floppyDevice);

// The drives of the table in `file` as it is now. Windows keeps no table of mounts: there they
// are the system's own drives as it lists them now.
DriveTable readDrives(const MountTableFile& file, const std::vector<std::string>& folders);

// Whether the window system's message `message` (a Windows MSG) tells that a drive came or went:
// a disk inserted or taken out, a stick plugged in or pulled, a network drive mapped. Windows
// tells every top-level window so; on POSIX systems the mount table tells instead, and no message
// does.
bool isDriveChangeMessage(const void* message);

// The drives of this machine, read again only when the kernel reports that the mount table has
// changed. Safe to use from several threads.
class SystemDrives {
 public:
  explicit SystemDrives(std::vector<std::string> folders = defaultDriveFolders(),
                        const std::filesystem::path& mountInfo = "/proc/self/mountinfo");

  DriveTable current();

 private:
  std::mutex mutex_;
  std::vector<std::string> folders_;
  MountTableFile file_;
  std::optional<DriveTable> table_;
};

}  // namespace drives
