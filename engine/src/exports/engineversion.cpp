#include "encryptdecrypt.h"

extern "C" ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL engineversion(void) {
  return static_cast<int16_t>(ENGINE_VERSION_MAJOR * 256 + ENGINE_VERSION_MINOR);
}
