#pragma once
// How hard the prime search sieves, by the size of the prime it looks for.

#include <cstddef>
#include <cstdint>

namespace engine {

struct SieveParameters {
  // Small primes below this strike candidates.
  std::uint64_t primesBelow;
  // Of those, the ones below this are kept for every window; the rest strike the first only.
  std::uint32_t keptPrimesBelow;
  // Odd numbers per window of the sieve's bitmap, a multiple of 64.
  std::uint32_t windowOdds;
};

// For a prime of `bits` bits.
SieveParameters sieveParametersFor(std::size_t bits);

// The number of candidates of `bits` bits expected to be tested before one is prime, when odd
// primes below `primesBelow` have struck the rest.
double expectedTestsFor(std::size_t bits, std::uint64_t primesBelow);

}  // namespace engine
