#include "cipherfile/cipher_file_appender.h"
#include "encryptdecrypt.h"
#include "exports/guard.h"
#include "paths/native_paths.h"

extern "C" ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL putenter(const char* cipherfile) {
  return engine::guarded(ENCRYPTDECRYPT_FAILED, [&]() -> int16_t {
    const auto cipherPath = engine::nativePathOf(cipherfile);
    if (!cipherPath || !engine::cipherFileAppender().append(*cipherPath, "\r\n")) {
      return ENCRYPTDECRYPT_FAILED;
    }
    return ENCRYPTDECRYPT_OK;
  });
}
