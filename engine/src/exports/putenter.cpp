#include "encryptdecrypt.h"
#include "exports/guard.h"
#include "failures/key_file_failures.h"

extern "C" ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL putenter(const char* cipherfile) {
  return engine::guarded(ENCRYPTDECRYPT_FAILED, [&](engine::EngineState& state) -> int16_t {
    const auto paths = state.paths().of<1>({cipherfile});
    if (!paths) {
      return engine::failWith(ENCRYPTDECRYPT_FAILED,
                              engine::unusableNameFailure({{"cipher file", cipherfile}}));
    }
    // The line's end lets go of the file, so that nothing holds its volume between lines.
    if (!state.cipherFiles().append(cipherfile, (*paths)[0], "\r\n", engine::Hold::closeAfter)) {
      return ENCRYPTDECRYPT_FAILED;
    }
    return ENCRYPTDECRYPT_OK;
  });
}
