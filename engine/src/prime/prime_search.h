#pragma once
// The search for a random prime of an exact size.

#include <gmpxx.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "prime/random_source.h"

namespace engine {

// How far a search has got, told to its caller, who may ask it to stop.
struct SearchProgress {
  // The candidates fully tested so far and the number expected for this size (from the density
  // of primes among the numbers that the sieve leaves); true asks the search to stop. Called on
  // the thread that started the search. A throw ends the search with that exception.
  std::function<bool(std::uint64_t tested, std::uint64_t expected)> report;
  std::chrono::milliseconds every{250};
};

// A prime of exactly `bits` bits (its top bit set), bits >= 2, drawn from `random`; nullopt when
// `progress` asked the search to stop.
//
// `threads` threads search at once on the calling thread's processors (its affinity mask): they
// share out the sieve's start (the residues of one random start modulo every small prime) and
// then take its survivors one at a time; the first candidate that passes the base-2 strong test
// stops them all, and every thread then helps to finish its Baillie-PSW test and the random-base
// rounds. The calling thread waits, reporting progress every `progress->every` (when `progress`
// is not null). Throws RandomSourceFailure when the random source fails.
std::optional<mpz_class> findRandomPrime(std::size_t bits, RandomSource& random, unsigned threads,
                                         const SearchProgress* progress);

// The same, with no progress to report and so never stopped.
mpz_class findRandomPrime(std::size_t bits, RandomSource& random, unsigned threads);

}  // namespace engine
