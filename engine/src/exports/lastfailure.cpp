#include <algorithm>
#include <limits>
#include <string_view>

#include "encryptdecrypt.h"
#include "failures/failure_description.h"

// Not guarded: it reads only the calling thread's description, which `guarded` would empty.
extern "C" ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL lastfailure(char* buffer, int16_t size) {
  const std::string_view description = engine::failureDescription();
  if (buffer != nullptr && size > 0) {
    const auto copied = std::min(description.size(), static_cast<std::size_t>(size - 1));
    std::copy_n(description.data(), copied, buffer);
    buffer[copied] = '\0';
  }
  return static_cast<int16_t>(
      std::min<std::size_t>(description.size(), std::numeric_limits<int16_t>::max()));
}
