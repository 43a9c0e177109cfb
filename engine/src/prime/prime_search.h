#pragma once
// The search for a random prime of an exact size.

#include <gmpxx.h>

#include <cstddef>

#include "prime/random_source.h"

namespace engine {

// A prime of exactly `bits` bits (its top bit set), bits >= 2, drawn from `random`.
//
// `threads` searches run at once, each sieving an interval of its own from a random start; the
// first candidate that passes the base-2 strong test stops them all, and every thread then helps
// to finish its Baillie-PSW test and the random-base rounds. Throws RandomSourceFailure when the
// random source fails.
mpz_class findRandomPrime(std::size_t bits, RandomSource& random, unsigned threads);

}  // namespace engine
