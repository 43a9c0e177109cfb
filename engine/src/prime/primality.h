#pragma once
// Deciding primality for key material: Baillie-PSW plus Miller-Rabin rounds with random bases,
// as many as FIPS 186-5 asks for the number's size.

#include <gmpxx.h>

#include "prime/random_source.h"

namespace engine {

// Random bases from the system's random source.
bool isProbablePrime(const mpz_class& n);

bool isProbablePrime(const mpz_class& n, RandomSource& random);

}  // namespace engine
