#pragma once
// A number as a failure description shows it: in decimal, or, where that would fill the sentence,
// by its size and first digits.

#include <gmpxx.h>

#include <string>

namespace engine {

std::string shownNumber(const mpz_class& number);

}  // namespace engine
