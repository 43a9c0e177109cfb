#include <string>

#include "encryptdecrypt.h"
#include "exports/guard.h"
#include "failures/key_file_failures.h"
#include "failures/shown_number.h"
#include "rsa/decryption.h"

extern "C" ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL decryptmsg(const char* token,
                                                                     const char* dfile,
                                                                     const char* nfile) {
  return engine::guarded(ENCRYPTDECRYPT_KEY_UNREADABLE, [&](engine::EngineState& state) -> int16_t {
    const auto paths = state.paths().of<2>({dfile, nfile});
    if (!paths) {
      return engine::failWith(ENCRYPTDECRYPT_KEY_UNREADABLE,
                              engine::unusableNameFailure({{"d file", dfile}, {"n file", nfile}}));
    }
    std::string dWhyNot;
    std::string nWhyNot;
    const auto d = state.keyFiles().load((*paths)[0], &dWhyNot);
    const auto n = state.keyFiles().load((*paths)[1], &nWhyNot);
    // The key comes first: a wrong path is reported as such even for a damaged token.
    const engine::Decryption result =
        state.decryptor().decrypt(token == nullptr ? std::string_view() : token, d, n);
    switch (result.status) {
      case engine::DecryptionStatus::character:
        return result.code;
      case engine::DecryptionStatus::unusableKey:
        engine::describeDecryptionKeyFailure({{"d file", dfile}, d.get(), dWhyNot},
                                             {{"n file", nfile}, n.get(), nWhyNot});
        return ENCRYPTDECRYPT_KEY_UNREADABLE;
      case engine::DecryptionStatus::badToken:
        return engine::failWith(ENCRYPTDECRYPT_BAD_TOKEN,
                                "The token " +
                                    engine::quotedExcerpt(token == nullptr ? "" : token) +
                                    " is not the decimal form of a number below n = " +
                                    engine::shownNumber(n->front()) + ".");
      case engine::DecryptionStatus::notACharacter:
        return engine::failWith(ENCRYPTDECRYPT_NOT_A_CHARACTER,
                                "The token " +
                                    engine::quotedExcerpt(token == nullptr ? "" : token) +
                                    " decrypts to a number above 255, no character: the d file " +
                                    engine::quoted(dfile) + " and the n file " +
                                    engine::quoted(nfile) + " are not the key it was made with.");
    }
    return ENCRYPTDECRYPT_KEY_UNREADABLE;
  });
}
