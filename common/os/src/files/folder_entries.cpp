#include "os/files/folder_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <string>

namespace engine {

std::optional<std::filesystem::path> linkTargetOf(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return std::nullopt;
  std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
  const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
  if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
  target.resize(static_cast<std::size_t>(length));
  return std::filesystem::path(target);
}

namespace {

bool linksProtected() {
  const int table = ::open("/proc/sys/fs/protected_symlinks", O_RDONLY | O_CLOEXEC);
  if (table < 0) return true;
  char setting = '1';
  const ssize_t got = ::read(table, &setting, 1);
  ::close(table);
  return got != 1 || setting != '0';
}

}  // namespace

bool systemFollowsLink(const std::filesystem::path& path) {
  struct stat link {};
  struct stat folder {};
  const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : ".";
  if (::lstat(path.c_str(), &link) != 0 || ::stat(parent.c_str(), &folder) != 0) return false;
  const bool guardedFolder = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  // The kernel compares with the file system user id, which is the effective one here.
  return !guardedFolder || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid ||
         !linksProtected();
}

bool forEachEntryOf(const std::filesystem::path& folder,
                    const std::function<void(const std::filesystem::path& name)>& visit) {
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
  if (!listing) return false;
  while (const struct dirent* found = ::readdir(listing.get())) visit(found->d_name);
  return true;
}

bool isRegularFileItself(const std::filesystem::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool markedHidden(const std::filesystem::path&) {
  return false;
}

std::optional<std::string> workingFolderName() {
  // Not filled first: getcwd writes the name and its end, and this runs at every call.
  std::array<char, PATH_MAX> buffer;
  // A name that does not begin at the root (a folder out of the root's reach) is none.
  if (::getcwd(buffer.data(), buffer.size()) == nullptr || buffer[0] != '/') return std::nullopt;
  return std::string(buffer.data());
}

bool leadsToWorkingFolder(const std::string& name) {
  struct stat byName {};
  struct stat itself {};
  return ::stat(name.c_str(), &byName) == 0 && ::stat(".", &itself) == 0 &&
         byName.st_dev == itself.st_dev && byName.st_ino == itself.st_ino;
}

}  // namespace engine
