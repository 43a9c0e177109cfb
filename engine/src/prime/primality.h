#pragma once
// Deciding primality for key material: Baillie-PSW plus Miller-Rabin rounds with random bases,
// as many as FIPS 186-5 asks for the number's size.

#include <gmpxx.h>

namespace engine {

bool isProbablePrime(const mpz_class& n);

}  // namespace engine
