/*
 * Reads the calling thread's errno, so call these before anything else can overwrite it.
 */
#include "os/errors/system_error_text.h"

#include <cerrno>
#include <system_error>

namespace engine {

std::string systemErrorText() {
  const int error = errno;
  return std::generic_category().message(error);
}

bool systemErrorIsNoSuchFile() {
  return errno == ENOENT || errno == ENOTDIR;
}

}  // namespace engine
