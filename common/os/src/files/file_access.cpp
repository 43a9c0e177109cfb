#include "os/files/file_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "files/posix_files.h"

namespace engine {

SystemFile openForReading(const std::filesystem::path& path) {
  return fileOwning(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
}

SystemFile createNewFile(const std::filesystem::path& path, bool ownerOnly, bool& nameTaken) {
  // Created owner-only by open() itself, so that no other user can open it in the moment between
  // creation and a later chmod.
  SystemFile file = fileOwning(::open(
      path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, ownerOnly ? 0600 : 0666));
  nameTaken = !file.valid() && errno == EEXIST;
  return file;
}

std::optional<std::size_t> readSome(const SystemFile& file, char* data, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(descriptorOf(file), data, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return std::nullopt;
  }
}

bool syncFile(const SystemFile& file) {
  return ::fsync(descriptorOf(file)) == 0;
}

void syncFolder(const std::filesystem::path& folder) {
  const SystemFile entries = fileOwning(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (entries.valid()) ::fsync(descriptorOf(entries));
}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool removeFile(const std::filesystem::path& path) {
  return ::unlink(path.c_str()) == 0;
}

bool mayCreateFilesIn(const std::filesystem::path& folder) {
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool SystemFile::closeNative(std::intptr_t native) {
  return ::close(static_cast<int>(native)) == 0;
}

SystemFile openForAppending(const char* path, bool create) {
  // Non-blocking, so that a path naming a FIFO is refused instead of waiting for a reader.
  const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0);
  return fileOwning(::open(path, flags, 0666));
}

SystemFile openUnnamedFile(const std::filesystem::path& folder, bool ownerOnly) {
  return fileOwning(
      ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, ownerOnly ? 0600 : 0666));
}

bool nameUnnamedFile(const SystemFile& file, const std::filesystem::path& path) {
  // Through the descriptor's entry in /proc, which needs no privilege, unlike AT_EMPTY_PATH.
  const std::string self = "/proc/self/fd/" + std::to_string(descriptorOf(file));
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool writeAll(const SystemFile& file, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(descriptorOf(file), text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    // A regular file never takes nothing of a non-empty write without a reason; stop rather than
    // spin on it.
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void cutBack(const SystemFile& file, std::int64_t size) {
  while (::ftruncate(descriptorOf(file), static_cast<off_t>(size)) != 0 && errno == EINTR) {
  }
}

}  // namespace engine
