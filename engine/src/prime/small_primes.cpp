#include "prime/small_primes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

// Odd numbers per segment: one byte each, so that a segment stays in the first-level cache. With
// bytes in place of a bit vector, a copied pattern for the first five primes and eight bytes read
// at a time, the 2^24 table of a 4096-bit search takes 13 ms instead of 41 to 66 and the primes
// below 2^32 of a 32767-bit sieve start 3.7 s instead of 7.7 (engine_bench
// --benchmark_filter=prime_small_primes, one processor of a busy machine).
constexpr std::uint64_t segmentOdds = 1 << 15;

// The odd primes below a small limit (the square root of a segmented sieve's end), in one piece.
std::vector<std::uint32_t> basePrimesBelow(std::uint32_t limit) {
  std::vector<std::uint32_t> primes;
  // composite[i] stands for the odd number 2i + 1.
  const std::uint32_t odds = limit / 2;
  std::vector<unsigned char> composite(odds, 0);
  for (std::uint32_t i = 1; i < odds; ++i) {
    if (composite[i] != 0) continue;
    const std::uint64_t p = 2ULL * i + 1;
    primes.push_back(static_cast<std::uint32_t>(p));
    for (std::uint64_t multiple = p * p / 2; multiple < odds; multiple += p)
      composite[multiple] = 1;
  }
  return primes;
}

// The multiples of the first few odd primes repeat with their product: a segment starts as a copy
// of that pattern, and only the larger primes are struck one by one.
class Presieve {
 public:
  explicit Presieve(const std::vector<std::uint32_t>& basePrimes) {
    std::uint64_t period = 1;
    while (count_ < basePrimes.size() && count_ < 5) period *= basePrimes[count_++];
    pattern_.assign(period + segmentOdds, 0);
    // pattern_[i] stands for the odd number 2i + 1, for i up to a period beyond a segment.
    for (std::size_t k = 0; k < count_; ++k) {
      for (std::uint64_t i = basePrimes[k] / 2; i < pattern_.size(); i += basePrimes[k]) {
        pattern_[i] = 1;
      }
    }
    period_ = period;
    largest_ = count_ == 0 ? 0 : basePrimes[count_ - 1];
  }

  // composite[0 .. odds) for the odd numbers low, low + 2, ...
  void copyInto(std::vector<unsigned char>& composite, std::uint64_t low,
                std::uint64_t odds) const {
    const std::uint64_t offset = (low / 2) % period_;
    std::copy_n(pattern_.begin() + static_cast<std::ptrdiff_t>(offset), odds, composite.begin());
  }

  std::size_t primeCount() const { return count_; }
  std::uint64_t largestPrime() const { return largest_; }

 private:
  std::size_t count_ = 0;
  std::uint64_t period_ = 1;
  std::uint64_t largest_ = 0;
  std::vector<unsigned char> pattern_;
};

// Appends low + 2i for every i below `odds` whose byte is 0, eight bytes at a time.
void collectUnstruck(std::vector<unsigned char>& composite, std::uint64_t odds, std::uint64_t low,
                     std::vector<std::uint32_t>& found) {
  // Bytes past the end count as struck.
  std::fill_n(composite.begin() + static_cast<std::ptrdiff_t>(odds), 8, 1);
  for (std::uint64_t i = 0; i < odds; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, composite.data() + i, sizeof word);
    // One bit per byte that is 0 (bytes are 0 or 1).
    std::uint64_t open = ~word & 0x0101010101010101ULL;
    while (open != 0) {
      const auto byte = static_cast<std::uint64_t>(std::countr_zero(open) / 8);
      found.push_back(static_cast<std::uint32_t>(low + 2 * (i + byte)));
      open &= open - 1;
    }
  }
}

// Puts back the pattern's primes in [low, end), which it struck as multiples of themselves, and
// takes out 1.
void restoreSmallPrimes(const std::vector<std::uint32_t>& basePrimes, std::uint64_t low,
                        std::uint64_t end, std::vector<std::uint32_t>& found) {
  if (!found.empty() && found.front() == 1) found.erase(found.begin());
  std::vector<std::uint32_t> small;
  for (std::size_t k = 0; k < basePrimes.size() && k < 5; ++k) {
    if (basePrimes[k] >= low && basePrimes[k] < end) small.push_back(basePrimes[k]);
  }
  found.insert(found.begin(), small.begin(), small.end());
}

}  // namespace

std::vector<std::uint32_t> oddPrimesBelow(std::uint32_t limit) {
  std::vector<std::uint32_t> primes;
  if (limit <= 3) return primes;
  // About limit / ln(limit) primes; a little more, so that the vector grows once at most.
  primes.reserve(static_cast<std::size_t>(1.2 * limit / std::log(static_cast<double>(limit))) + 16);
  forEachPrimeBetween(
      3, limit,
      [&](std::span<const std::uint32_t> run) {
        primes.insert(primes.end(), run.begin(), run.end());
      },
      neverStop());
  return primes;
}

std::shared_ptr<const std::vector<std::uint32_t>> sharedOddPrimesBelow(std::uint32_t limit) {
  // Never destroyed, like everything the engine keeps between calls: a search may still run on a
  // thread of the caller's while the process runs its exit handlers.
  static std::mutex mutex;
  static auto& largest = *new std::shared_ptr<const std::vector<std::uint32_t>>;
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
  static const auto& primes = *new std::vector<std::uint32_t>(oddPrimesBelow(1000));
  return primes;
}

bool forEachPrimeBetween(std::uint32_t from, std::uint64_t to,
                         const std::function<void(std::span<const std::uint32_t>)>& visit,
                         const StopFlag& stop) {
  const auto root = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(to))) + 2;
  const std::vector<std::uint32_t> basePrimes = basePrimesBelow(root);
  // For the base primes whose square is below the current segment's end, the index in the
  // segment of the next odd multiple to strike.
  std::vector<std::uint64_t> nextMultiple;
  nextMultiple.reserve(basePrimes.size());
  const Presieve presieved(basePrimes);
  std::vector<unsigned char> composite(segmentOdds + 8);
  std::vector<std::uint32_t> found;
  found.reserve(segmentOdds);
  // Segments of odd numbers low, low + 2, ...; low odd.
  for (std::uint64_t low = from | 1; low < to; low += 2 * segmentOdds) {
    if (raised(stop)) return false;
    const std::uint64_t odds = std::min(segmentOdds, (to - low + 1) / 2);
    const std::uint64_t end = low + 2 * odds;
    while (nextMultiple.size() < basePrimes.size()) {
      const std::uint64_t p = basePrimes[nextMultiple.size()];
      if (p * p >= end) break;
      // The first odd multiple of p at or above max(low, p^2).
      std::uint64_t first = std::max(p * p, (low + p - 1) / p * p);
      if (first % 2 == 0) first += p;
      nextMultiple.push_back((first - low) / 2);
    }
    presieved.copyInto(composite, low, odds);
    for (std::size_t k = presieved.primeCount(); k < nextMultiple.size(); ++k) {
      const std::uint64_t p = basePrimes[k];
      std::uint64_t i = nextMultiple[k];
      for (; i < odds; i += p) composite[i] = 1;
      nextMultiple[k] = i - odds;
    }
    found.clear();
    collectUnstruck(composite, odds, low, found);
    // The pattern strikes its own primes, and 1 is no prime.
    if (low <= presieved.largestPrime()) restoreSmallPrimes(basePrimes, low, end, found);
    visit(found);
  }
  return true;
}

}  // namespace engine
