#pragma once
// Small primes, for trial division and for the sieve of the prime search.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "prime/stop_flag.h"

namespace engine {

// The odd primes below `limit`, by a sieve of Eratosthenes.
std::vector<std::uint32_t> oddPrimesBelow(std::uint32_t limit);

// The same, kept for later calls: every prime search of a size needs the same table.
std::shared_ptr<const std::vector<std::uint32_t>> sharedOddPrimesBelow(std::uint32_t limit);

// The odd primes below 1000, for trial division of a single number.
const std::vector<std::uint32_t>& trialDivisionPrimes();

// Hands the primes in [from, to) to `visit` in ascending runs, sieving one segment at a time so
// that the primes up to 2^32 never have to be held at once. false when stopped midway.
bool forEachPrimeBetween(std::uint32_t from, std::uint64_t to,
                         const std::function<void(std::span<const std::uint32_t>)>& visit,
                         const StopFlag& stop);

}  // namespace engine
