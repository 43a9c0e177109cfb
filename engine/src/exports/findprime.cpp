#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "encryptdecrypt.h"
#include "exports/guard.h"
#include "keyfiles/key_file_writer.h"
#include "paths/native_paths.h"
#include "prime/prime_search.h"
#include "prime/random_source.h"
#include "prime/search_threads.h"

namespace {

// A large prime takes minutes: a folder that cannot take the file is refused before the search.
bool folderTakesNewFiles(const std::filesystem::path& file) {
  const std::filesystem::path folder =
      file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::error_code error;
  return !file.filename().empty() && !std::filesystem::is_directory(file, error) &&
         std::filesystem::is_directory(folder, error) && access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

extern "C" ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL findprime(int16_t bits,
                                                                    const char* primefile) {
  return engine::guarded(ENCRYPTDECRYPT_FAILED, [&]() -> int16_t {
    if (bits < 2) return ENCRYPTDECRYPT_FAILED;
    const auto path = engine::nativePathOf(primefile);
    if (!path || !folderTakesNewFiles(*path)) return ENCRYPTDECRYPT_FAILED;
    const mpz_class prime = engine::findRandomPrime(
        static_cast<std::size_t>(bits), engine::systemRandomSource(), engine::searchThreadCount());
    if (!engine::writeKeyFile(*path, prime, engine::Secrecy::secret)) return ENCRYPTDECRYPT_FAILED;
    return ENCRYPTDECRYPT_OK;
  });
}
