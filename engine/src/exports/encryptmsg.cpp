#include <array>
#include <string>
#include <utility>

#include "encryptdecrypt.h"
#include "exports/guard.h"
#include "failures/key_file_failures.h"

extern "C" ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL encryptmsg(int16_t code,
                                                                     const char* efile,
                                                                     const char* nfile,
                                                                     const char* cipherfile) {
  return engine::guarded(ENCRYPTDECRYPT_FAILED, [&](engine::EngineState& state) -> int16_t {
    const auto paths = state.paths().of<3>({efile, nfile, cipherfile});
    if (!paths) {
      return engine::failWith(
          ENCRYPTDECRYPT_FAILED,
          engine::unusableNameFailure(
              {{"e file", efile}, {"n file", nfile}, {"cipher file", cipherfile}}));
    }
    const auto& [ePath, nPath, cipherPath] = *paths;
    std::string eWhyNot;
    std::string nWhyNot;
    auto e = state.keyFiles().load(ePath, &eWhyNot);
    auto n = state.keyFiles().load(nPath, &nWhyNot);
    const auto token = state.encryptor().tokenWithSeparator(code, e, n);
    if (!token) {
      engine::describeEncryptionFailure(code, {{"e file", efile}, e.get(), eWhyNot},
                                        {{"n file", nfile}, n.get(), nWhyNot});
      return ENCRYPTDECRYPT_FAILED;
    }
    // Appended to, the e file or the n file would be lost.
    const std::array<const char*, 2> inputs{ePath.c_str(), nPath.c_str()};
    const engine::RunKey key{std::move(e), std::move(n)};
    if (!state.cipherFiles().append(cipherfile, cipherPath, *token, engine::Hold::keepOpen, inputs,
                                    &key)) {
      return ENCRYPTDECRYPT_FAILED;
    }
    return ENCRYPTDECRYPT_OK;
  });
}
