#include "cipherfile/cipher_file_appender.h"
#include "encryptdecrypt.h"
#include "exports/guard.h"
#include "paths/native_paths.h"
#include "watch/path_watcher.h"

extern "C" ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL putenter(const char* cipherfile) {
  return engine::guarded(ENCRYPTDECRYPT_FAILED, [&]() -> int16_t {
    const engine::PathWatcher::CallScope call(engine::pathWatcher());
    const auto cipherPath = engine::nativePathOf(cipherfile);
    if (!cipherPath || !engine::cipherFileAppender().append(*cipherPath, "\r\n")) {
      return ENCRYPTDECRYPT_FAILED;
    }
    return ENCRYPTDECRYPT_OK;
  });
}
