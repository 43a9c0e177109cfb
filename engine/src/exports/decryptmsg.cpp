#include "encryptdecrypt.h"
#include "exports/guard.h"
#include "keyfiles/key_file_cache.h"
#include "paths/native_paths.h"
#include "rsa/decryption.h"
#include "watch/path_watcher.h"

extern "C" ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL decryptmsg(const char* token,
                                                                     const char* dfile,
                                                                     const char* nfile) {
  return engine::guarded(ENCRYPTDECRYPT_KEY_UNREADABLE, [&]() -> int16_t {
    const engine::PathWatcher::CallScope call(engine::pathWatcher());
    const auto dPath = engine::nativePathOf(dfile);
    const auto nPath = engine::nativePathOf(nfile);
    if (!dPath || !nPath) return ENCRYPTDECRYPT_KEY_UNREADABLE;
    const auto d = engine::keyFileCache().load(*dPath);
    const auto n = engine::keyFileCache().load(*nPath);
    // The key comes first: a wrong path is reported as such even for a damaged token.
    const engine::Decryption result =
        engine::decryptor().decrypt(token == nullptr ? std::string_view() : token, d, n);
    switch (result.status) {
      case engine::DecryptionStatus::character:
        return result.code;
      case engine::DecryptionStatus::unusableKey:
        return ENCRYPTDECRYPT_KEY_UNREADABLE;
      case engine::DecryptionStatus::badToken:
        return ENCRYPTDECRYPT_BAD_TOKEN;
      case engine::DecryptionStatus::notACharacter:
        return ENCRYPTDECRYPT_NOT_A_CHARACTER;
    }
    return ENCRYPTDECRYPT_KEY_UNREADABLE;
  });
}
