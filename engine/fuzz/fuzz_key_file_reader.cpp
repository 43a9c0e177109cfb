// The key-file reader against a reader of its own: the text of a key file is accepted exactly when
// it is well formed (non-negative integers, one per line, in decimal or as "0x" hexadecimal, blanks
// around them, blank lines allowed, one or two numbers of at most maxKeyBits bits), and every
// accepted number equals the value read here. The text goes through a real file as well, and the
// file reader must agree with the parser.

#include <gmpxx.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keyfiles/key_file_reader.h"
#include "keyfiles/key_number_parser.h"

namespace {

bool isBlank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

int digitValue(unsigned char c, int base) {
  int value = 99;
  if (c >= '0' && c <= '9') value = c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// Horner's rule over the digits, a chunk of digits at a time, with no help from GMP's own text
// conversion.
std::optional<mpz_class> readWord(std::string_view word) {
  int base = 10;
  if (word.size() >= 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    base = 16;
    word.remove_prefix(2);
  }
  if (word.empty()) return std::nullopt;
  const int chunkDigits = base == 10 ? 18 : 15;
  mpz_class value = 0;
  unsigned long chunk = 0;
  unsigned long scale = 1;
  int inChunk = 0;
  for (const char c : word) {
    const int digit = digitValue(static_cast<unsigned char>(c), base);
    if (digit < 0) return std::nullopt;
    chunk = chunk * static_cast<unsigned long>(base) + static_cast<unsigned long>(digit);
    scale *= static_cast<unsigned long>(base);
    if (++inChunk == chunkDigits) {
      value = value * scale + chunk;
      chunk = 0;
      scale = 1;
      inChunk = 0;
    }
  }
  value = value * scale + chunk;
  if (mpz_sizeinbase(value.get_mpz_t(), 2) > engine::maxKeyBits) return std::nullopt;
  return value;
}

std::optional<std::vector<mpz_class>> readKeyText(std::string_view text) {
  // The UTF-8 byte-order mark that Notepad puts first.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text = text.substr(3);
  std::vector<mpz_class> numbers;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::size_t first = start;
    std::size_t last = end;
    while (first < last && isBlank(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && isBlank(static_cast<unsigned char>(text[last - 1]))) --last;
    if (last > first) {
      std::optional<mpz_class> number = readWord(text.substr(first, last - first));
      if (!number || numbers.size() == engine::maxNumbersPerKeyFile) return std::nullopt;
      numbers.push_back(*number);
    }
    start = end + 1;
  }
  if (numbers.empty()) return std::nullopt;
  return numbers;
}

std::string describe(const std::optional<std::vector<mpz_class>>& numbers) {
  if (!numbers) return "refused";
  std::string text = "accepted:";
  for (const mpz_class& number : *numbers) text += " " + number.get_str(16);
  return text;
}

[[noreturn]] void fail(const char* what, const std::optional<std::vector<mpz_class>>& engineSays,
                       const std::optional<std::vector<mpz_class>>& referenceSays) {
  std::fprintf(stderr, "%s\n  engine:    %s\n  reference: %s\n", what, describe(engineSays).c_str(),
               describe(referenceSays).c_str());
  std::abort();
}

const std::filesystem::path& scratchFile() {
  static const std::filesystem::path path = [] {
    // A folder in memory where there is one: the file round trip then costs little.
    std::error_code error;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string folder = (base / "fuzz-key-file-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) std::abort();
    static const std::filesystem::path made = folder;
    std::atexit([] { std::filesystem::remove_all(made); });
    return made / "key.txt";
  }();
  return path;
}

void writeScratch(std::string_view text) {
  std::FILE* file = std::fopen(scratchFile().c_str(), "wb");
  if (file == nullptr) std::abort();
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file) != text.size()) std::abort();
  if (std::fclose(file) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::vector<mpz_class>> parsed = engine::parseKeyNumbers(text);
  const std::optional<std::vector<mpz_class>> expected = readKeyText(text);
  if (parsed.has_value() != expected.has_value()) {
    fail(parsed ? "accepted a malformed key text" : "refused a well-formed key text", parsed,
         expected);
  }
  if (parsed && *parsed != *expected) fail("read a different number", parsed, expected);

  writeScratch(text);
  const std::optional<std::vector<mpz_class>> fromFile = engine::readKeyFile(scratchFile());
  if (fromFile.has_value() != parsed.has_value() || (fromFile && *fromFile != *parsed)) {
    fail("the file reader and the parser disagree", fromFile, parsed);
  }
  return 0;
}
