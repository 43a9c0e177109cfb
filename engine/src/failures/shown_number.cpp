#include "failures/shown_number.h"

namespace engine {

std::string shownNumber(const mpz_class& number) {
  constexpr std::size_t shownDigits = 60;
  std::string digits = number.get_str(10);
  if (digits.size() <= shownDigits) return digits;
  return "a number of " + std::to_string(digits.size()) + " digits (" + digits.substr(0, 12) +
         "...)";
}

}  // namespace engine
