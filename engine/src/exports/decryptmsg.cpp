#include "encryptdecrypt.h"
#include "exports/guard.h"
#include "rsa/decryption.h"

extern "C" ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL decryptmsg(const char* token,
                                                                     const char* dfile,
                                                                     const char* nfile) {
  return engine::guarded(ENCRYPTDECRYPT_KEY_UNREADABLE, [&](engine::EngineState& state) -> int16_t {
    const auto paths = state.paths().of<2>({dfile, nfile});
    if (!paths) return ENCRYPTDECRYPT_KEY_UNREADABLE;
    const auto d = state.keyFiles().load((*paths)[0]);
    const auto n = state.keyFiles().load((*paths)[1]);
    // The key comes first: a wrong path is reported as such even for a damaged token.
    const engine::Decryption result =
        state.decryptor().decrypt(token == nullptr ? std::string_view() : token, d, n);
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
