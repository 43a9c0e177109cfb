#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>

#include <algorithm>

#include "os/random/system_random.h"

namespace engine {

bool fillWithSystemRandomBytes(std::span<unsigned char> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto asked = static_cast<ULONG>(std::min<std::size_t>(bytes.size() - done, 1U << 30));
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes.data() + done, asked,
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
      return false;
    }
    done += asked;
  }
  return true;
}

}  // namespace engine
