#include "os/random/system_random.h"

#include <sys/random.h>

#include <cerrno>

namespace engine {

bool fillWithSystemRandomBytes(std::span<unsigned char> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // getrandom() hands out at most 32 MiB per call and may be interrupted by a signal.
    const ssize_t got = getrandom(bytes.data() + done, bytes.size() - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace engine
