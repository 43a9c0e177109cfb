#include "prime/small_primes.h"

#include <algorithm>
#include <cmath>
#include <mutex>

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

std::shared_ptr<const std::vector<std::uint32_t>> sharedOddPrimesBelow(std::uint32_t limit) {
  static std::mutex mutex;
  static std::shared_ptr<const std::vector<std::uint32_t>> largest;
  static std::uint32_t largestLimit = 0;
  const std::lock_guard lock(mutex);
  if (largestLimit < limit) {
    largest = std::make_shared<const std::vector<std::uint32_t>>(oddPrimesBelow(limit));
    largestLimit = limit;
  }
  if (largestLimit == limit) return largest;
  const auto end = std::lower_bound(largest->begin(), largest->end(), limit);
  return std::make_shared<const std::vector<std::uint32_t>>(largest->begin(), end);
}

const std::vector<std::uint32_t>& trialDivisionPrimes() {
  static const std::vector<std::uint32_t> primes = oddPrimesBelow(1000);
  return primes;
}

bool forEachPrimeBetween(std::uint32_t from, std::uint64_t to,
                         const std::function<void(std::span<const std::uint32_t>)>& visit,
                         const StopFlag& stop) {
  constexpr std::uint64_t segmentOdds = 1 << 18;
  const auto root = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(to))) + 2;
  const auto basePrimes = sharedOddPrimesBelow(root);
  std::vector<bool> composite;
  std::vector<std::uint32_t> found;
  // Segments of odd numbers low, low + 2, ...; low odd.
  for (std::uint64_t low = from | 1; low < to; low += 2 * segmentOdds) {
    if (raised(stop)) return false;
    const std::uint64_t odds = std::min(segmentOdds, (to - low + 1) / 2);
    composite.assign(odds, false);
    for (const std::uint32_t p : *basePrimes) {
      const std::uint64_t square = std::uint64_t{p} * p;
      if (square >= low + 2 * odds) break;
      // The first odd multiple of p at or above max(low, p^2).
      std::uint64_t first = std::max(square, (low + p - 1) / p * p);
      if (first % 2 == 0) first += p;
      for (std::uint64_t i = (first - low) / 2; i < odds; i += p) composite[i] = true;
    }
    found.clear();
    for (std::uint64_t i = 0; i < odds; ++i) {
      const std::uint64_t n = low + 2 * i;
      if (!composite[i] && n > 1) found.push_back(static_cast<std::uint32_t>(n));
    }
    visit(found);
  }
  return true;
}

}  // namespace engine
