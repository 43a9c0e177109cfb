#include "failures/key_file_failures.h"

#include "drives/text_paths.h"

#include "failures/failure_description.h"
#include "failures/shown_number.h"

namespace engine {
namespace {

std::string countWord(std::size_t count) {
  return count == 1   ? "one number"
         : count == 2 ? "two numbers"
                      : std::to_string(count) + " numbers";
}

std::string_view article(std::string_view role) {
  return role.starts_with('e') || role.starts_with('n') ? "an" : "a";
}

// "The e file "..." holds e = 0, but e must be at least 1."
bool describeBelow(const LoadedKeyFile& loaded, std::string_view name, int least) {
  const mpz_class& value = loaded.numbers->front();
  if (value >= least) return false;
  describeFailure(fileFailure(loaded.file.role, loaded.file.spelt,
                              "holds " + std::string(name) + " = " + shownNumber(value) + ", but " +
                                  std::string(name) + " must be at least " +
                                  std::to_string(least)));
  return true;
}

}  // namespace

std::string unusableNameFailure(std::initializer_list<NamedFile> files) {
  for (const NamedFile& file : files) {
    if (file.spelt == nullptr) return fileFailure(file.role, nullptr, {});
    const std::string why = drives::whyNoFileIsNamed(file.spelt);
    if (!why.empty()) return fileFailure(file.role, file.spelt, why);
  }
  return {};
}

bool describeKeyFileFailure(std::initializer_list<LoadedKeyFile> files, std::size_t numbersEach) {
  for (const LoadedKeyFile& loaded : files) {
    if (loaded.numbers == nullptr) {
      describeFailure(fileFailure(loaded.file.role, loaded.file.spelt,
                                  loaded.whyNot.empty() ? "cannot be read" : loaded.whyNot));
      return true;
    }
    if (loaded.numbers->size() != numbersEach) {
      describeFailure(fileFailure(loaded.file.role, loaded.file.spelt,
                                  "holds " + countWord(loaded.numbers->size()) + ", but " +
                                      std::string(article(loaded.file.role)) + " " +
                                      std::string(loaded.file.role) + " holds " +
                                      countWord(numbersEach)));
      return true;
    }
  }
  return false;
}

void describeEncryptionFailure(int code, const LoadedKeyFile& e, const LoadedKeyFile& n) {
  if (describeKeyFileFailure({e, n}, 1) || describeBelow(e, "e", 1) || describeBelow(n, "n", 2)) {
    return;
  }
  const mpz_class& modulus = n.numbers->front();
  if (code < 0) {
    describeFailure("The character code " + std::to_string(code) +
                    " is below 0: character codes are 0 to 255.");
  } else if (modulus <= code) {
    describeFailure("The character code " + std::to_string(code) + " is not below n = " +
                    shownNumber(modulus) + " of the n file " + quoted(n.file.spelt) +
                    ": it could never be decrypted (a key for text needs n above 255).");
  }
}

void describeDecryptionKeyFailure(const LoadedKeyFile& d, const LoadedKeyFile& n) {
  if (describeKeyFileFailure({d, n}, 1) || describeBelow(d, "d", 1)) return;
  describeBelow(n, "n", 2);
}

}  // namespace engine
