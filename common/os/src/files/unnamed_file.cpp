#include "os/files/unnamed_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "os/files/posix_files.h"

namespace engine {

SystemFile openUnnamedFile(const std::filesystem::path& folder, bool ownerOnly) {
  return fileOwning(
      ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, ownerOnly ? 0600 : 0666));
}

bool nameUnnamedFile(const SystemFile& file, const std::filesystem::path& path) {
  // Through the descriptor's entry in /proc, which needs no privilege, unlike AT_EMPTY_PATH.
  const std::string self = "/proc/self/fd/" + std::to_string(descriptorOf(file));
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace engine
