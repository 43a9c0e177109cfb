#include "drives/text_paths.h"
#include "encryptdecrypt.h"
#include "exports/guard.h"
#include "keyfiles/key_file_reader.h"
#include "keyfiles/key_file_writer.h"
#include "os/files/file_status.h"
#include "paths/native_paths.h"
#include "rsa/key_derivation.h"

extern "C" ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL calcn(const char* pqfile,
                                                                const char* nfile) {
  return engine::guarded(ENCRYPTDECRYPT_FAILED, [&]() -> int16_t {
    const auto pqPath = engine::nativePathOf(pqfile);
    const auto nPath = engine::nativePathOf(nfile);
    if (!pqPath || !nPath) return ENCRYPTDECRYPT_FAILED;
    // Written over its own input, the p,q file would be lost.
    if (engine::sameFileAt(nPath->c_str(), pqPath->c_str())) return ENCRYPTDECRYPT_FAILED;
    const auto pq = engine::readKeyFile(drives::pathOfSystemText(*pqPath));
    if (!pq || pq->size() != 2) return ENCRYPTDECRYPT_FAILED;
    const auto n = engine::modulusOf((*pq)[0], (*pq)[1]);
    if (!n ||
        !engine::writeKeyFile(drives::pathOfSystemText(*nPath), *n, engine::Secrecy::shared)) {
      return ENCRYPTDECRYPT_FAILED;
    }
    return ENCRYPTDECRYPT_OK;
  });
}
