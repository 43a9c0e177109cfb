#include "os/notices/local_file_systems.h"

namespace engine {

bool isLocalFileSystem(const struct statfs&) {
  return false;
}

}  // namespace engine
