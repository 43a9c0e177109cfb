#include "os/notices/local_file_systems.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include <algorithm>
#include <array>

namespace engine {

namespace {

// Magic numbers that <linux/magic.h> does not name.
constexpr unsigned long jfsMagic = 0x3153464a;
constexpr unsigned long ntfs3Magic = 0x7366746e;
constexpr unsigned long hfsPlusMagic = 0x482b;
constexpr unsigned long bcachefsMagic = 0xca451a4e;

constexpr std::array<unsigned long, 17> localMagics = {
    EXT4_SUPER_MAGIC,  // ext2, ext3 and ext4 alike
    XFS_SUPER_MAGIC,
    BTRFS_SUPER_MAGIC,
    TMPFS_MAGIC,
    RAMFS_MAGIC,
    F2FS_SUPER_MAGIC,
    MSDOS_SUPER_MAGIC,  // vfat and msdos
    EXFAT_SUPER_MAGIC,
    OVERLAYFS_SUPER_MAGIC,
    REISERFS_SUPER_MAGIC,
    UDF_SUPER_MAGIC,
    ISOFS_SUPER_MAGIC,
    SQUASHFS_MAGIC,
    jfsMagic,
    ntfs3Magic,
    hfsPlusMagic,
    bcachefsMagic,
};

}  // namespace

std::optional<FileSystemKind> fileSystemKindAt(const char* path) {
  struct statfs fileSystem {};
  if (::statfs(path, &fileSystem) != 0) return std::nullopt;
  // f_type is a signed word; the magic numbers are its bits read as unsigned 32-bit values.
  const auto magic = static_cast<unsigned long>(static_cast<unsigned int>(fileSystem.f_type));
  return std::find(localMagics.begin(), localMagics.end(), magic) != localMagics.end()
             ? FileSystemKind::local
             : FileSystemKind::other;
}

bool isLocalFileSystem(FileSystemKind kind) {
  return kind == FileSystemKind::local;
}

}  // namespace engine
