/*
 * Closes the descriptor a SystemFile holds as a wider integer; false means close failed.
 */
#include "os/files/system_file.h"

#include <unistd.h>

namespace engine {

bool SystemFile::closeNative(std::intptr_t native) {
  return ::close(static_cast<int>(native)) == 0;
}

}  // namespace engine
