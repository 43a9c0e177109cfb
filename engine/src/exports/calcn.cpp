#include <string>

#include "drives/text_paths.h"
#include "encryptdecrypt.h"
#include "exports/guard.h"
#include "failures/key_file_failures.h"
#include "keyfiles/key_file_reader.h"
#include "keyfiles/key_file_writer.h"
#include "os/errors/system_error_text.h"
#include "os/files/file_status.h"
#include "paths/native_paths.h"
#include "rsa/key_derivation.h"

extern "C" ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL calcn(const char* pqfile,
                                                                const char* nfile) {
  return engine::guarded(ENCRYPTDECRYPT_FAILED, [&]() -> int16_t {
    const auto pqPath = engine::nativePathOf(pqfile);
    const auto nPath = engine::nativePathOf(nfile);
    if (!pqPath || !nPath) {
      return engine::failWith(
          ENCRYPTDECRYPT_FAILED,
          engine::unusableNameFailure({{"p,q file", pqfile}, {"n file", nfile}}));
    }
    // Written over its own input, the p,q file would be lost.
    if (engine::sameFileAt(nPath->c_str(), pqPath->c_str())) {
      return engine::failWith(ENCRYPTDECRYPT_FAILED,
                              engine::fileFailure("n file", nfile,
                                                  "is the p,q file: writing n there would lose "
                                                  "p and q"));
    }
    std::string whyNot;
    const auto pq = engine::readKeyFile(drives::pathOfSystemText(*pqPath), &whyNot);
    const engine::KeyNumbers* numbers = pq ? &*pq : nullptr;
    if (engine::describeKeyFileFailure({{{"p,q file", pqfile}, numbers, whyNot}}, 2)) {
      return ENCRYPTDECRYPT_FAILED;
    }
    const auto n = engine::modulusOf((*pq)[0], (*pq)[1]);
    if (!n) {
      return engine::failWith(ENCRYPTDECRYPT_FAILED,
                              "n = p*q of the p,q file " + engine::quoted(pqfile) +
                                  " would have more than " + std::to_string(engine::maxKeyBits) +
                                  " bits, more than a key file of this tool holds.");
    }
    if (!engine::writeKeyFile(drives::pathOfSystemText(*nPath), *n, engine::Secrecy::shared)) {
      return engine::failWith(
          ENCRYPTDECRYPT_FAILED,
          engine::fileFailure("n file", nfile, "cannot be written: " + engine::systemErrorText()));
    }
    return ENCRYPTDECRYPT_OK;
  });
}
