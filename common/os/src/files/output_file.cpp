#include "os/files/output_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "os/errors/system_error_text.h"

namespace engine {

namespace {

bool isPipeOrSocket(mode_t mode) {
  return S_ISFIFO(mode) || S_ISSOCK(mode);
}

bool sameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// A name in `file`'s folder that nothing else uses, for the file while it is being removed.
std::filesystem::path privateNameBeside(const std::filesystem::path& file) {
  static std::atomic<unsigned> counter{0};
  return file.parent_path() /
         (".rsa-cancelled-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}

// Renames `from` to `to` unless something is at `to`.
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  // A file system that cannot refuse to replace: the private name is this process's alone.
  struct stat there {};
  return errno == EINVAL && ::lstat(to.c_str(), &there) != 0 && errno == ENOENT &&
         ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

int openOutputWithoutEmptying(const std::filesystem::path& path, bool& pipeOrSocket) {
  pipeOrSocket = false;
  // Without waiting: a FIFO that nobody reads would hold the open until someone did, and with it
  // the run; it fails at once instead (ENXIO), as a socket does.
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  } while (descriptor < 0 && errno == EINTR);
  struct stat found {};
  if (descriptor < 0) {
    const int error = errno;
    pipeOrSocket =
        error == ENXIO && ::stat(path.c_str(), &found) == 0 && isPipeOrSocket(found.st_mode);
    errno = error;
    return -1;
  }
  if (::fstat(descriptor, &found) == 0 && isPipeOrSocket(found.st_mode)) {
    ::close(descriptor);
    pipeOrSocket = true;
    return -1;
  }
  // A device is written as it was before: its writes may wait.
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return -1;
  }
  return descriptor;
}

void closeDescriptor(int descriptor) {
  ::close(descriptor);
}

bool lockAgainstOtherRuns(int descriptor) {
  return ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

bool emptyOpenFile(int descriptor) {
  return ::ftruncate(descriptor, 0) == 0;
}

std::optional<std::string> readOpenFileStart(int descriptor, std::size_t size) {
  const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
  const int reader = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
  if (reader < 0) return std::nullopt;
  std::string held(size, '\0');
  const ssize_t got = ::pread(reader, held.data(), size, 0);
  ::close(reader);
  if (got < 0) return std::nullopt;
  held.resize(static_cast<std::size_t>(got));
  return held;
}

RemovalOutcome removeOpenFile(const std::filesystem::path& path, int descriptor) {
  // The file itself, where the path is a symbolic link to it: the run wrote through the link.
  char* const resolved = ::realpath(path.c_str(), nullptr);
  const std::filesystem::path file = resolved != nullptr ? resolved : "";
  std::free(resolved);
  struct stat held {};
  struct stat found {};
  if (file.empty() || ::fstat(descriptor, &held) != 0 || ::lstat(file.c_str(), &found) != 0 ||
      !sameFile(found, held)) {
    return {};
  }
  // The file is first moved to a name of its own in the same folder, checked there and only then
  // removed: a file that took the name meanwhile is moved back, never removed.
  const std::filesystem::path aside = privateNameBeside(file);
  if (!renameWithoutReplacing(file, aside)) return {Removal::failed, systemErrorText(), {}};
  if (::lstat(aside.c_str(), &found) == 0 && sameFile(found, held)) {
    if (::unlink(aside.c_str()) == 0) return {Removal::removed, {}, {}};
    const std::string why = systemErrorText();
    renameWithoutReplacing(aside, file);
    return {Removal::failed, why, {}};
  }
  if (renameWithoutReplacing(aside, file)) return {Removal::replacedMeanwhile, {}, {}};
  return {Removal::replacedAndSetAside, {}, aside};
}

}  // namespace engine
