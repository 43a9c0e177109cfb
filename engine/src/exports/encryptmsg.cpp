#include <array>
#include <utility>

#include "encryptdecrypt.h"
#include "exports/guard.h"

extern "C" ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL encryptmsg(int16_t code,
                                                                     const char* efile,
                                                                     const char* nfile,
                                                                     const char* cipherfile) {
  return engine::guarded(ENCRYPTDECRYPT_FAILED, [&](engine::EngineState& state) -> int16_t {
    const auto paths = state.paths().of<3>({efile, nfile, cipherfile});
    if (!paths) return ENCRYPTDECRYPT_FAILED;
    const auto& [ePath, nPath, cipherPath] = *paths;
    auto e = state.keyFiles().load(ePath);
    auto n = state.keyFiles().load(nPath);
    const auto token = state.encryptor().tokenWithSeparator(code, e, n);
    // Appended to, the e file or the n file would be lost.
    const std::array<const char*, 2> inputs{ePath.c_str(), nPath.c_str()};
    const engine::RunKey key{std::move(e), std::move(n)};
    if (!token || !state.cipherFiles().append(cipherfile, cipherPath, *token,
                                              engine::Hold::keepOpen, inputs, &key)) {
      return ENCRYPTDECRYPT_FAILED;
    }
    return ENCRYPTDECRYPT_OK;
  });
}
