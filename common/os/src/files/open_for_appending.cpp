#include "os/files/open_for_appending.h"

#include <fcntl.h>

#include "os/files/posix_files.h"

namespace engine {

SystemFile openForAppending(const char* path, bool create) {
  // Non-blocking, so that a path naming a FIFO is refused instead of waiting for a reader.
  const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0);
  return fileOwning(::open(path, flags, 0666));
}

}  // namespace engine
