#include "os/files/file_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "os/files/posix_files.h"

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

}  // namespace engine
