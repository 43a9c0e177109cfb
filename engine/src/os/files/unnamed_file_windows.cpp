#include <cerrno>

#include "os/files/unnamed_file.h"

namespace engine {

// Windows has no file without a name: the key file writer names a temporary file instead.
FileDescriptor openUnnamedFile(const std::filesystem::path&, bool) {
  errno = EOPNOTSUPP;
  return FileDescriptor();
}

bool nameUnnamedFile(const FileDescriptor&, const std::filesystem::path&) {
  errno = EOPNOTSUPP;
  return false;
}

}  // namespace engine
