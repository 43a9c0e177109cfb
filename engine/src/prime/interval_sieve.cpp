#include "prime/interval_sieve.h"

#include <bit>
#include <limits>

#include "prime/small_primes.h"

namespace engine {
namespace {

// Products of small primes stay below this, so one division of the big number serves several
// primes at the cost of one.
constexpr unsigned long productLimit = std::numeric_limits<unsigned long>::max() >> 2;

// The least i >= 0 with p | start + 2i, from r = start mod p.
std::uint32_t firstMultiple(std::uint64_t r, std::uint64_t p) {
  const std::uint64_t distance = r == 0 ? 0 : p - r;
  return static_cast<std::uint32_t>(distance % 2 == 0 ? distance / 2 : (distance + p) / 2);
}

// Calls found(k, i) with each prime's first multiple's position, a few primes per division.
template <typename Found>
bool forEachFirstMultiple(const mpz_class& start, std::span<const std::uint32_t> primes,
                          const StopFlag& stop, Found&& found) {
  std::size_t k = 0;
  while (k < primes.size()) {
    if (k % 4096 == 0 && raised(stop)) return false;
    unsigned long product = primes[k];
    std::size_t end = k + 1;
    while (end < primes.size() && primes[end] <= productLimit / product) product *= primes[end++];
    const unsigned long residue = mpz_fdiv_ui(start.get_mpz_t(), product);
    for (; k < end; ++k) found(k, firstMultiple(residue % primes[k], primes[k]));
  }
  return true;
}

}  // namespace

IntervalSieve::IntervalSieve(std::span<const std::uint32_t> primes, std::uint32_t windowOdds)
    : primes_(primes),
      windowOdds_(windowOdds),
      nextMultiple_(primes.size()),
      struck_(windowOdds / 64) {}

bool IntervalSieve::restart(const mpz_class& start, std::uint64_t widePrimesBelow,
                            const StopFlag& stop) {
  const bool complete = forEachFirstMultiple(
      start, primes_, stop, [&](std::size_t k, std::uint32_t i) { nextMultiple_[k] = i; });
  if (!complete) return false;
  windowStart_ = 0;
  position_ = 0;
  strikeWindow();
  if (primes_.empty() || widePrimesBelow <= primes_.back()) return true;
  // Primes this large strike a window at most a few times; they are not kept.
  return forEachPrimeBetween(
      primes_.back() + 1, widePrimesBelow,
      [&](std::span<const std::uint32_t> wide) {
        forEachFirstMultiple(start, wide, neverStop(), [&](std::size_t k, std::uint32_t i) {
          for (std::uint64_t j = i; j < windowOdds_; j += wide[k]) {
            struck_[j / 64] |= std::uint64_t{1} << (j % 64);
          }
        });
      },
      stop);
}

void IntervalSieve::strikeWindow() {
  std::fill(struck_.begin(), struck_.end(), 0);
  for (std::size_t k = 0; k < primes_.size(); ++k) {
    const std::uint32_t p = primes_[k];
    std::uint64_t j = nextMultiple_[k];
    for (; j < windowOdds_; j += p) struck_[j / 64] |= std::uint64_t{1} << (j % 64);
    nextMultiple_[k] = static_cast<std::uint32_t>(j - windowOdds_);
  }
}

std::uint64_t IntervalSieve::nextSurvivor() {
  for (;;) {
    while (position_ < windowOdds_) {
      const std::uint32_t word = position_ / 64;
      // The survivors at or after position_ in this word.
      const std::uint64_t open = ~struck_[word] & (~std::uint64_t{0} << (position_ % 64));
      if (open != 0) {
        const auto i = word * 64 + static_cast<std::uint32_t>(std::countr_zero(open));
        position_ = i + 1;
        return windowStart_ + i;
      }
      position_ = (word + 1) * 64;
    }
    windowStart_ += windowOdds_;
    position_ = 0;
    strikeWindow();
  }
}

}  // namespace engine
