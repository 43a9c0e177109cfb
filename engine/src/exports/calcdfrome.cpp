#include <string>
#include <utility>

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

extern "C" ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL calcdfrome(const char* pqfile,
                                                                     const char* efile,
                                                                     const char* dfile) {
  return engine::guarded(ENCRYPTDECRYPT_FAILED, [&]() -> int16_t {
    const auto pqPath = engine::nativePathOf(pqfile);
    const auto ePath = engine::nativePathOf(efile);
    const auto dPath = engine::nativePathOf(dfile);
    if (!pqPath || !ePath || !dPath) {
      return engine::failWith(ENCRYPTDECRYPT_FAILED,
                              engine::unusableNameFailure(
                                  {{"p,q file", pqfile}, {"e file", efile}, {"d file", dfile}}));
    }
    // Written over one of its inputs, the p,q file or the e file would be lost.
    for (const auto& [input, role] :
         {std::pair{pqPath->c_str(), "p,q file"}, std::pair{ePath->c_str(), "e file"}}) {
      if (engine::sameFileAt(dPath->c_str(), input)) {
        return engine::failWith(
            ENCRYPTDECRYPT_FAILED,
            engine::fileFailure("d file", dfile,
                                "is the " + std::string(role) + ": writing d there would lose it"));
      }
    }
    std::string pqWhyNot;
    std::string eWhyNot;
    const auto pq = engine::readKeyFile(drives::pathOfSystemText(*pqPath), &pqWhyNot);
    const auto e = engine::readKeyFile(drives::pathOfSystemText(*ePath), &eWhyNot);
    if (engine::describeKeyFileFailure({{{"p,q file", pqfile}, pq ? &*pq : nullptr, pqWhyNot}},
                                       2) ||
        engine::describeKeyFileFailure({{{"e file", efile}, e ? &*e : nullptr, eWhyNot}}, 1)) {
      return ENCRYPTDECRYPT_FAILED;
    }
    std::string whyNot;
    const auto d = engine::privateExponentOf((*pq)[0], (*pq)[1], e->front(), &whyNot);
    if (!d) {
      return engine::failWith(ENCRYPTDECRYPT_FAILED,
                              whyNot + " (p and q from the p,q file " + engine::quoted(pqfile) +
                                  ", e from the e file " + engine::quoted(efile) + ").");
    }
    if (!engine::writeKeyFile(drives::pathOfSystemText(*dPath), *d, engine::Secrecy::secret)) {
      return engine::failWith(
          ENCRYPTDECRYPT_FAILED,
          engine::fileFailure("d file", dfile, "cannot be written: " + engine::systemErrorText()));
    }
    return ENCRYPTDECRYPT_OK;
  });
}
