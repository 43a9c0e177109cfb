#include "keyfiles/key_file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "os/files/file_descriptor.h"
#include "os/files/unnamed_file.h"
#include "os/files/write_all.h"

namespace engine {

namespace {

// Secret files are created owner-only by open() itself, so that no other user can open them in
// the moment between creation and a later chmod.
mode_t creationMode(Secrecy secrecy) {
  return secrecy == Secrecy::secret ? 0600 : 0666;
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// What the temporary names of a key file start with: its name, cut short so that a long name
// still leaves room for the rest. Appended piece by piece: a chain of operator+ here sets off a
// false -Wrestrict in GCC.
std::string temporaryPrefixOf(const std::filesystem::path& path) {
  std::string prefix = ".";
  prefix.append(path.filename().string(), 0, 64);
  prefix += ".tmp-";
  return prefix;
}

// A name in the key file's own folder that no other writer picks: the rename that puts the file
// in place must not cross file systems. The process id after the prefix tells whose it is.
std::filesystem::path temporaryNameFor(const std::filesystem::path& path) {
  static std::atomic<unsigned long> counter{0};
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  std::string name = temporaryPrefixOf(path);
  for (const auto& part : {std::to_string(getpid()), std::string("-"), std::to_string(counter++),
                           std::string("-"), std::to_string(ticks)}) {
    name += part;
  }
  return folderOf(path) / name;
}

// The file that the path leads to through symbolic links, whether it exists yet or not.
std::filesystem::path throughLinks(std::filesystem::path path) {
  // As many links as the kernel follows before it gives up with ELOOP.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    // readlink rather than std::filesystem's noexcept read_symlink, which ends the process when
    // its allocation fails.
    std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return path;
    target.resize(static_cast<std::size_t>(length));
    const std::filesystem::path next(target);
    path = next.is_absolute() ? next : folderOf(path) / next;
  }
  return path;
}

bool isAlive(pid_t process) {
  return ::kill(process, 0) == 0 || errno != ESRCH;
}

// Temporary files of this key file whose writers are dead. Only names of the form this writer
// makes, and only regular files, are touched.
// The folder is read with readdir rather than std::filesystem's noexcept directory_iterator, which
// ends the process when its allocation fails.
void removeLeftoversOf(const std::filesystem::path& path) {
  const std::string prefix = temporaryPrefixOf(path);
  const std::filesystem::path folder = folderOf(path);
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
  if (!listing) return;
  while (const struct dirent* found = ::readdir(listing.get())) {
    const std::string name = found->d_name;
    if (name.rfind(prefix, 0) != 0) continue;
    const std::size_t dash = name.find('-', prefix.size());
    if (dash == std::string::npos || dash == prefix.size()) continue;
    const std::string digits = name.substr(prefix.size(), dash - prefix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
    const pid_t writer = static_cast<pid_t>(std::stol(digits));
    const std::filesystem::path entry = folder / name;
    struct stat status {};
    if (isAlive(writer) || ::lstat(entry.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
      continue;
    }
    ::unlink(entry.c_str());
  }
}

// Makes the rename itself durable; a folder that cannot be synced does not undo the write.
void syncFolder(const std::filesystem::path& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

bool writeAndSync(FileDescriptor& fd, const std::string& text) {
  return writeAll(fd.get(), text) && ::fsync(fd.get()) == 0;
}

// Puts a complete file in place over `path` by renaming the temporary name that it has.
bool renameInPlace(const std::filesystem::path& temporary, const std::filesystem::path& path) {
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

// The unnamed way: nullopt where the file system cannot make an unnamed file.
std::optional<bool> writeUnnamed(const std::filesystem::path& path, const std::string& text,
                                 Secrecy secrecy) {
  FileDescriptor fd = openUnnamedFile(folderOf(path), creationMode(secrecy));
  if (!fd.valid()) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return std::nullopt;
    return false;
  }
  if (!writeAndSync(fd, text)) return false;
  if (nameUnnamedFile(fd, path)) return true;
  if (errno != EEXIST) return false;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::filesystem::path temporary = temporaryNameFor(path);
    if (nameUnnamedFile(fd, temporary)) return renameInPlace(temporary, path);
    if (errno != EEXIST) return false;
  }
  return false;
}

bool writeNamed(const std::filesystem::path& path, const std::string& text, Secrecy secrecy) {
  std::filesystem::path temporary;
  FileDescriptor fd;
  for (int attempt = 0; attempt < 16 && !fd.valid(); ++attempt) {
    temporary = temporaryNameFor(path);
    fd.reset(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    creationMode(secrecy)));
    if (!fd.valid() && errno != EEXIST) return false;
  }
  if (!fd.valid()) return false;
  if (!writeAndSync(fd, text) || !fd.close()) {
    ::unlink(temporary.c_str());
    return false;
  }
  return renameInPlace(temporary, path);
}

}  // namespace

bool writeKeyFile(const std::filesystem::path& path, const mpz_class& value, Secrecy secrecy,
                  TemporaryFile temporary) {
  if (path.empty() || !path.has_filename() || value < 0) return false;
  const std::filesystem::path target = throughLinks(path);
  if (!target.has_filename()) return false;
  const std::string text = value.get_str(10) + "\n";
  removeLeftoversOf(target);
  std::optional<bool> written;
  if (temporary == TemporaryFile::unnamedWherePossible)
    written = writeUnnamed(target, text, secrecy);
  if (!written) written = writeNamed(target, text, secrecy);
  if (!*written) return false;
  syncFolder(folderOf(target));
  return true;
}

}  // namespace engine
