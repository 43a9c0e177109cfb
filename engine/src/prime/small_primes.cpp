#include "prime/small_primes.h"

namespace engine {

std::vector<std::uint32_t> oddPrimesBelow(std::uint32_t limit) {
  std::vector<std::uint32_t> primes;
  if (limit <= 3) return primes;
  // composite[i] stands for the odd number 2i + 1.
  const std::uint32_t odds = limit / 2;
  std::vector<bool> composite(odds, false);
  for (std::uint32_t i = 1; i < odds; ++i) {
    if (composite[i]) continue;
    const std::uint64_t p = 2ULL * i + 1;
    primes.push_back(static_cast<std::uint32_t>(p));
    for (std::uint64_t multiple = p * p / 2; multiple < odds; multiple += p) {
      composite[static_cast<std::size_t>(multiple)] = true;
    }
  }
  return primes;
}

const std::vector<std::uint32_t>& trialDivisionPrimes() {
  static const std::vector<std::uint32_t> primes = oddPrimesBelow(1000);
  return primes;
}

}  // namespace engine
