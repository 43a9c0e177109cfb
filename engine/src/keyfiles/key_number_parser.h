#pragma once
// The text of a key file: non-negative integers, one per line, in decimal or as "0x" hexadecimal.
// Blanks around a number, blank lines and a final line break are accepted; anything else (letters,
// a sign, two numbers on one line, no number at all, too many numbers, a number of more than
// maxKeyBits bits) makes the whole text malformed. Sizes are checked on the text before any
// arithmetic, so a huge number is refused at the cost of scanning it.

#include <gmpxx.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// No key of this tool comes near it; it bounds the work that a hostile file can cause.
inline constexpr std::size_t maxKeyBits = 65536;

// The numbers of a key file, at most two (p and q) and at least one.
using KeyNumbers = std::vector<mpz_class>;
inline constexpr std::size_t maxNumbersPerKeyFile = 2;

// A UTF-8 byte-order mark at the text's start (Notepad writes one) is read as nothing. Where the
// text is malformed, `whyNot` (where given) receives why, as words that follow the file's name:
// "holds no number", "has on line 2 \"abc\", which is not a number".
std::optional<KeyNumbers> parseKeyNumbers(std::string_view text, std::string* whyNot = nullptr);

}  // namespace engine
