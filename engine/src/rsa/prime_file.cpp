#include "rsa/prime_file.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "drives/text_paths.h"
#include "failures/failure_description.h"
#include "failures/key_file_failures.h"
#include "keyfiles/key_file_writer.h"
#include "os/errors/system_error_text.h"
#include "os/files/file_access.h"
#include "os/processes/processes.h"
#include "paths/native_paths.h"
#include "prime/random_source.h"

namespace engine {
namespace {

// A large prime takes minutes: a folder that cannot take the file is refused before the search.
bool folderTakesNewFiles(const std::filesystem::path& file) {
  const std::filesystem::path folder =
      file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::error_code error;
  return !file.filename().empty() && !std::filesystem::is_directory(file, error) &&
         std::filesystem::is_directory(folder, error) && mayCreateFilesIn(folder);
}

}  // namespace

PrimeFileOutcome writePrimeFile(std::int16_t bits, const char* primefile,
                                const SearchProgress* progress) {
  if (bits < 2) {
    return failWith(PrimeFileOutcome::failed,
                    "No prime of " + std::to_string(bits) + (bits == 1 ? " bit" : " bits") +
                        " exists for the prime file " + quoted(primefile) +
                        ": a prime has at least 2 bits.");
  }
  const auto text = nativePathOf(primefile);
  if (!text) {
    return failWith(PrimeFileOutcome::failed, unusableNameFailure({{"prime file", primefile}}));
  }
  const std::filesystem::path path = drives::pathOfSystemText(*text);
  if (!folderTakesNewFiles(path)) {
    return failWith(PrimeFileOutcome::failed,
                    fileFailure("prime file", primefile,
                                "cannot be made: its folder does not exist, or does not let this "
                                "program make files in it, or the name is a folder's"));
  }
  const auto searches = static_cast<unsigned>(allowedCpus().size());
  const auto prime =
      findRandomPrime(static_cast<std::size_t>(bits), systemRandomSource(), searches, progress);
  if (!prime) {
    return failWith(PrimeFileOutcome::stopped,
                    "The search was stopped by its caller; nothing was written.");
  }
  if (!writeKeyFile(path, *prime, Secrecy::secret)) {
    return failWith(
        PrimeFileOutcome::failed,
        fileFailure("prime file", primefile, "cannot be written: " + systemErrorText()));
  }
  return PrimeFileOutcome::written;
}

}  // namespace engine
