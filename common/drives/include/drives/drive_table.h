#pragma once
// Drive letters over a file system that has none.
//
// Drive "c:" is the root of the file system; further letters are mounted removable volumes;
// "a:" exists only where a floppy drive does. In every path "\" and "/" both separate folders, as
// on Windows; a path that does not begin with a known drive letter and a colon is otherwise native.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drives {

enum class DriveState {
  ready,     // can be listed
  notReady,  // present but cannot be read (an unformatted disk, a device that does not answer)
  noDisk,    // a drive without a medium in it
};

struct Drive {
  char letter = 'c';           // lower case
  std::filesystem::path root;  // native folder that the drive's root stands for
  DriveState state = DriveState::ready;
  std::string label;  // UTF-8, shown after "x:" in the drive list, e.g. " [usb stick]"

  bool operator==(const Drive&) const = default;
};

class DriveTable {
 public:
  DriveTable() = default;
  explicit DriveTable(std::vector<Drive> drives);

  // The drives of this machine as its mount table is now: "c:" is "/", then the user volumes
  // mounted under /media, /run/media and /mnt, and "a:" where a floppy device exists (see
  // system_drives.h for the rule and the letters).
  static DriveTable system();

  const std::vector<Drive>& drives() const { return drives_; }
  const Drive* find(char letter) const;

  // "c:\home\ann" -> "/home/ann". nullopt when the text does not start with a known letter and ":".
  std::optional<std::filesystem::path> toNative(std::string_view path) const;

 private:
  std::vector<Drive> drives_;
};

// The letter of a path such as "d:\x" or "D:/x" in lower case, or 0 when it has none.
char driveLetterOf(std::string_view path);

// The native path for a path handed over as text: drive-letter paths of `table` mapped, all others
// native with every "\" read as "/". The program and the engine name files through this one
// rule, so that the file a wizard creates is the file the engine writes.
std::filesystem::path resolve(std::string_view path, const DriveTable& table);

// The same against this machine's drives, without listing the mounts for the common "c:" case.
std::filesystem::path resolveOnSystem(std::string_view path);

// Whether resolveOnSystem's answer for `path` may change when volumes are mounted or unmounted:
// for a letter other than "c:" where letters are the drive layer's, never where they are the
// system's own.
bool followsMounts(std::string_view path);

}  // namespace drives
