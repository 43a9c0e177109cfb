#include <sys/random.h>

#include <cerrno>

#include "prime/random_source.h"

namespace engine {
namespace {

class SystemRandomSource final : public RandomSource {
 public:
  void fill(std::span<unsigned char> bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      // getrandom() hands out at most 32 MiB per call and may be interrupted by a signal.
      const ssize_t got = getrandom(bytes.data() + done, bytes.size() - done, 0);
      if (got < 0) {
        if (errno == EINTR) continue;
        throw RandomSourceFailure("the system's random source failed");
      }
      done += static_cast<std::size_t>(got);
    }
  }
};

}  // namespace

RandomSource& systemRandomSource() {
  static SystemRandomSource source;
  return source;
}

}  // namespace engine
