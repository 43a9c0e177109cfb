#include "keyfiles/key_number_parser.h"

#include <string>

#include "failures/failure_description.h"

namespace engine {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}
bool isDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isHexDigit(char c) {
  return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string_view trimBlanks(std::string_view line) {
  while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
  return line;
}

std::string_view withoutLeadingZeros(std::string_view digits) {
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  return digits;
}

// Digits that a number of maxKeyBits bits may need: 2^65536 has 19729 decimal digits.
constexpr std::size_t maxDecimalDigits = 19729;
constexpr std::size_t maxHexDigits = maxKeyBits / 4;

enum class Refusal { none, notANumber, tooLarge };

std::optional<mpz_class> parseNumber(std::string_view word, Refusal& refusal) {
  refusal = Refusal::notANumber;
  int base = 10;
  bool (*isDigit)(char) = isDecimalDigit;
  std::size_t maxDigits = maxDecimalDigits;
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    word.remove_prefix(2);
    base = 16;
    isDigit = isHexDigit;
    maxDigits = maxHexDigits;
  }
  if (word.empty()) return std::nullopt;
  for (const char c : word) {
    if (!isDigit(c)) return std::nullopt;
  }
  const std::string_view digits = withoutLeadingZeros(word);
  refusal = Refusal::tooLarge;
  if (digits.size() > maxDigits) return std::nullopt;
  mpz_class value;
  if (value.set_str(std::string(digits), base) != 0) return std::nullopt;
  if (mpz_sizeinbase(value.get_mpz_t(), 2) > maxKeyBits) return std::nullopt;
  refusal = Refusal::none;
  return value;
}

}  // namespace

std::optional<KeyNumbers> parseKeyNumbers(std::string_view text, std::string* whyNot) {
  auto refuse = [whyNot](std::string why) -> std::optional<KeyNumbers> {
    if (whyNot != nullptr) *whyNot = std::move(why);
    return std::nullopt;
  };
  constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
  KeyNumbers numbers;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    const std::string_view line = trimBlanks(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty()) continue;
    if (numbers.size() == maxNumbersPerKeyFile) {
      return refuse("holds more than " + std::to_string(maxNumbersPerKeyFile) + " numbers: line " +
                    std::to_string(lineNumber) + " holds another");
    }
    Refusal refusal = Refusal::none;
    std::optional<mpz_class> number = parseNumber(line, refusal);
    if (!number) {
      const std::string where = "has on line " + std::to_string(lineNumber) + " ";
      if (refusal == Refusal::tooLarge) {
        return refuse(where + "a number of more than " + std::to_string(maxKeyBits) +
                      " bits, larger than any key of this tool");
      }
      return refuse(where + quotedExcerpt(line) +
                    ", which is not a number (a key file holds numbers in decimal or as \"0x\" "
                    "hexadecimal, one a line)");
    }
    numbers.push_back(std::move(*number));
  }
  if (numbers.empty()) return refuse("holds no number");
  return numbers;
}

}  // namespace engine
