#include <string>

#include "cipherfile/cipher_file_appender.h"
#include "encryptdecrypt.h"
#include "exports/guard.h"
#include "keyfiles/key_file_cache.h"
#include "paths/native_paths.h"
#include "rsa/encryption.h"
#include "watch/path_watcher.h"

extern "C" ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL encryptmsg(int16_t code,
                                                                     const char* efile,
                                                                     const char* nfile,
                                                                     const char* cipherfile) {
  return engine::guarded(ENCRYPTDECRYPT_FAILED, [&]() -> int16_t {
    const engine::PathWatcher::CallScope call(engine::pathWatcher());
    const auto ePath = engine::nativePathOf(efile);
    const auto nPath = engine::nativePathOf(nfile);
    const auto cipherPath = engine::nativePathOf(cipherfile);
    if (!ePath || !nPath || !cipherPath) return ENCRYPTDECRYPT_FAILED;
    const auto e = engine::keyFileCache().load(*ePath);
    const auto n = engine::keyFileCache().load(*nPath);
    const auto token = engine::encryptor().tokenWithSeparator(code, e, n);
    if (!token || !engine::cipherFileAppender().append(*cipherPath, *token)) {
      return ENCRYPTDECRYPT_FAILED;
    }
    return ENCRYPTDECRYPT_OK;
  });
}
