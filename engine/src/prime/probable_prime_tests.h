#pragma once
// The building blocks of the primality decision, each one able to give up when a stop flag is
// raised. Every test answers `composite` only for numbers that are certainly composite.

#include <gmpxx.h>

#include <cstddef>

#include "prime/random_source.h"
#include "prime/stop_flag.h"

namespace engine {

enum class TestResult { composite, probablePrime, stopped };

// The strong probable-prime test to `base`, for odd n > 3 and 1 < base < n - 1.
TestResult millerRabin(const mpz_class& n, const mpz_class& base, const StopFlag& stop);

// The strong Lucas probable-prime test with Selfridge's parameters (the first D of 5, -7, 9, -11,
// ... with Jacobi symbol (D/n) = -1, P = 1, Q = (1 - D) / 4), for odd n > 3 that is not a perfect
// square (no such D exists for a square).
TestResult strongLucas(const mpz_class& n, const StopFlag& stop);

// Miller-Rabin rounds with bases drawn uniformly from [2, n - 2], for odd n > 4.
TestResult millerRabinRandomBases(const mpz_class& n, int rounds, RandomSource& random,
                                  const StopFlag& stop);

// How many random-base rounds must follow a Lucas test for a number of this size. Below 2^64 none
// are needed: Baillie-PSW has been checked against every composite there.
int millerRabinRoundsAfterLucas(std::size_t bits);

}  // namespace engine
