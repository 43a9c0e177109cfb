#include "drives/text_paths.h"
#include "encryptdecrypt.h"
#include "exports/guard.h"
#include "keyfiles/key_file_reader.h"
#include "keyfiles/key_file_writer.h"
#include "os/files/file_status.h"
#include "paths/native_paths.h"
#include "rsa/key_derivation.h"

extern "C" ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL calcdfrome(const char* pqfile,
                                                                     const char* efile,
                                                                     const char* dfile) {
  return engine::guarded(ENCRYPTDECRYPT_FAILED, [&]() -> int16_t {
    const auto pqPath = engine::nativePathOf(pqfile);
    const auto ePath = engine::nativePathOf(efile);
    const auto dPath = engine::nativePathOf(dfile);
    if (!pqPath || !ePath || !dPath) return ENCRYPTDECRYPT_FAILED;
    // Written over one of its inputs, the p,q file or the e file would be lost.
    if (engine::sameFileAt(dPath->c_str(), pqPath->c_str()) ||
        engine::sameFileAt(dPath->c_str(), ePath->c_str())) {
      return ENCRYPTDECRYPT_FAILED;
    }
    const auto pq = engine::readKeyFile(drives::pathOfSystemText(*pqPath));
    const auto e = engine::readKeyFile(drives::pathOfSystemText(*ePath));
    if (!pq || pq->size() != 2 || !e || e->size() != 1) return ENCRYPTDECRYPT_FAILED;
    const auto d = engine::privateExponentOf((*pq)[0], (*pq)[1], e->front());
    if (!d ||
        !engine::writeKeyFile(drives::pathOfSystemText(*dPath), *d, engine::Secrecy::secret)) {
      return ENCRYPTDECRYPT_FAILED;
    }
    return ENCRYPTDECRYPT_OK;
  });
}
