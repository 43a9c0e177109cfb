#pragma once
// Small primes, for trial division and for the sieve of the prime search.

#include <cstdint>
#include <vector>

namespace engine {

// The odd primes below `limit`, by a sieve of Eratosthenes.
std::vector<std::uint32_t> oddPrimesBelow(std::uint32_t limit);

// The odd primes below 1000, for trial division of a single number.
const std::vector<std::uint32_t>& trialDivisionPrimes();

}  // namespace engine
