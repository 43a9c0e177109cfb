#include <cerrno>

#include "os/files/unnamed_file.h"

namespace engine {

// Windows has no file without a name: the key file writer names a temporary file instead.
SystemFile openUnnamedFile(const std::filesystem::path&, bool) {
  errno = EOPNOTSUPP;
  return SystemFile();
}

bool nameUnnamedFile(const SystemFile&, const std::filesystem::path&) {
  errno = EOPNOTSUPP;
  return false;
}

}  // namespace engine
