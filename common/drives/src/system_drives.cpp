#include "drives/system_drives.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <system_error>

namespace drives {

namespace {

constexpr char firstVolumeLetter = 'd';
constexpr char lastVolumeLetter = 'z';
constexpr int volumeLetters = lastVolumeLetter - firstVolumeLetter + 1;
constexpr std::string_view floppyDevice = "/dev/fd0";

bool isBelow(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/';
}

bool isInDriveFolder(const std::string& mountPoint, const std::vector<std::string>& folders) {
  return std::any_of(folders.begin(), folders.end(),
                     [&](const std::string& folder) { return isBelow(mountPoint, folder); });
}

// File systems that show the kernel's own state, or stand in for a mount to come (autofs); they
// hold no user files.
bool isKernelInterface(const Mount& mount) {
  static constexpr std::array<std::string_view, 21> types = {
      "autofs", "binfmt_misc", "bpf",        "cgroup",     "cgroup2",   "configfs", "debugfs",
      "devpts", "devtmpfs",    "efivarfs",   "fusectl",    "hugetlbfs", "mqueue",   "nsfs",
      "proc",   "pstore",      "rpc_pipefs", "securityfs", "selinuxfs", "sysfs",    "tracefs"};
  return mount.source == "none" ||
         std::find(types.begin(), types.end(), mount.fsType) != types.end();
}

// A read-only mount is a drive only when it is a device's (a disc, a locked stick), not a loop
// image such as a snap's squashfs, nor a read-only RAM disk.
bool isReadOnlyInfrastructure(const Mount& mount) {
  if (!mount.readOnly()) return false;
  const bool device = mount.source.starts_with("/dev/") && !mount.source.starts_with("/dev/loop");
  return !device;
}

std::string labelOf(const std::string& mountPoint) {
  return " [" + std::filesystem::path(mountPoint).filename().string() + "]";
}

}  // namespace

const std::vector<std::string>& defaultDriveFolders() {
  static const auto& folders = *new std::vector<std::string>{"/media", "/run/media", "/mnt"};
  return folders;
}

bool isUserVolume(const Mount& mount, const std::vector<Mount>& mounts,
                  const std::vector<std::string>& folders) {
  if (!isInDriveFolder(mount.mountPoint, folders)) return false;
  if (mount.root != "/") return false;
  const bool mountedElsewhere = std::any_of(mounts.begin(), mounts.end(), [&](const Mount& other) {
    return other.device == mount.device && !isInDriveFolder(other.mountPoint, folders);
  });
  return !mountedElsewhere && !isKernelInterface(mount) && !isReadOnlyInfrastructure(mount);
}

char preferredLetter(std::string_view mountPoint) {
  // FNV-1a: fixed by its definition, so every binary and every run computes the same letter.
  std::uint32_t hash = 2166136261u;
  for (const char c : mountPoint) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<char>(firstVolumeLetter + static_cast<int>(hash % volumeLetters));
}

DriveTable drivesOfMounts(const std::vector<Mount>& mounts, const std::vector<std::string>& folders,
                          bool floppyDevicePresent) {
  // Of several mounts on one point only the last is seen; sorted by mount point.
  std::map<std::string, const Mount*> seen;
  for (const Mount& mount : mounts) seen[mount.mountPoint] = &mount;

  std::vector<Drive> drives{{'c', "/", DriveState::ready, ""}};
  std::array<bool, volumeLetters> taken{};
  bool floppyMounted = false;
  for (const auto& [mountPoint, mount] : seen) {
    if (!isUserVolume(*mount, mounts, folders)) continue;
    if (floppyDevicePresent && mount->source == floppyDevice && !floppyMounted) {
      drives.push_back({'a', mountPoint, DriveState::ready, ""});
      floppyMounted = true;
      continue;
    }
    int slot = preferredLetter(mountPoint) - firstVolumeLetter;
    for (int tried = 0; tried < volumeLetters && taken[static_cast<std::size_t>(slot)]; ++tried) {
      slot = (slot + 1) % volumeLetters;
    }
    if (taken[static_cast<std::size_t>(slot)]) continue;
    taken[static_cast<std::size_t>(slot)] = true;
    drives.push_back({static_cast<char>(firstVolumeLetter + slot), mountPoint, DriveState::ready,
                      labelOf(mountPoint)});
  }
  if (floppyDevicePresent && !floppyMounted) {
    drives.push_back({'a', "/media/floppy", DriveState::noDisk, ""});
  }
  return DriveTable(std::move(drives));
}

DriveTable readDrives(const MountTableFile& file, const std::vector<std::string>& folders) {
  std::error_code error;
  const bool floppy = std::filesystem::exists(floppyDevice, error);
  return drivesOfMounts(parseMountInfo(file.read()), folders, floppy);
}

bool isDriveChangeMessage(const void*) {
  return false;
}

SystemDrives::SystemDrives(std::vector<std::string> folders, const std::filesystem::path& mountInfo)
    : folders_(std::move(folders)), file_(mountInfo) {}

DriveTable SystemDrives::current() {
  std::lock_guard lock(mutex_);
  // The check comes before the read, so a change that lands during the read is seen next time.
  if (file_.changedSinceLastCheck() || !table_) table_ = readDrives(file_, folders_);
  return *table_;
}

// The machine's tables are never destroyed: a thread of the engine's caller may still resolve a
// path while the process runs its exit handlers.
DriveTable DriveTable::system() {
  static SystemDrives& machine = *new SystemDrives;
  return machine.current();
}

std::filesystem::path resolveOnSystem(std::string_view path) {
  // Drive "c:" is always the root, so the common case needs no look at the mounts.
  static const DriveTable& rootOnly = *new DriveTable({{'c', "/", DriveState::ready, ""}});
  const char letter = driveLetterOf(path);
  return resolve(path, letter == 0 || letter == 'c' ? rootOnly : DriveTable::system());
}

bool followsMounts(std::string_view path) {
  const char letter = driveLetterOf(path);
  return letter != 0 && letter != 'c';
}

}  // namespace drives
