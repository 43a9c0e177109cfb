#include "prime/interval_sieve.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "prime/small_primes.h"

namespace engine {
namespace {

// Products of small primes stay below this, so one division of the big number serves several
// primes at the cost of one.
constexpr unsigned long productLimit = std::numeric_limits<unsigned long>::max() >> 2;

// The parts of a start that threads take one at a time: enough of them that threads that wait
// for a processor of a busy machine leave their share to the others, few enough that taking one
// costs nothing beside its work.
constexpr std::size_t keptPrimesPerPart = 8192;
constexpr std::uint64_t widePartSpan = std::uint64_t{1} << 18;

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

std::uint64_t IntervalSieve::widePrimesFrom() const {
  return primes_.empty() ? 3 : std::uint64_t{primes_.back()} + 1;
}

std::size_t IntervalSieve::startParts(std::uint64_t widePrimesBelow) const {
  const std::size_t keptParts = (primes_.size() + keptPrimesPerPart - 1) / keptPrimesPerPart;
  const std::uint64_t from = widePrimesFrom();
  if (widePrimesBelow <= from) return keptParts;
  return keptParts + (widePrimesBelow - from + widePartSpan - 1) / widePartSpan;
}

bool IntervalSieve::startPart(const mpz_class& start, std::uint64_t widePrimesBelow,
                              std::size_t part, std::span<std::uint64_t> firstWindow,
                              const StopFlag& stop) {
  const auto strike = [&](std::uint64_t first, std::uint64_t p) {
    std::uint64_t j = first;
    for (; j < windowOdds_; j += p) firstWindow[j / 64] |= std::uint64_t{1} << (j % 64);
    return j - windowOdds_;
  };
  const std::size_t keptParts = (primes_.size() + keptPrimesPerPart - 1) / keptPrimesPerPart;
  if (part < keptParts) {
    const std::size_t offset = part * keptPrimesPerPart;
    const auto kept = primes_.subspan(offset, std::min(keptPrimesPerPart, primes_.size() - offset));
    return forEachFirstMultiple(start, kept, stop, [&](std::size_t k, std::uint32_t i) {
      nextMultiple_[offset + k] = static_cast<std::uint32_t>(strike(i, kept[k]));
    });
  }
  // Primes this large strike a window at most a few times; they are not kept.
  const std::uint64_t from = widePrimesFrom() + (part - keptParts) * widePartSpan;
  return forEachPrimeBetween(
      static_cast<std::uint32_t>(from), std::min(from + widePartSpan, widePrimesBelow),
      [&](std::span<const std::uint32_t> wide) {
        forEachFirstMultiple(start, wide, neverStop(),
                             [&](std::size_t k, std::uint32_t i) { strike(i, wide[k]); });
      },
      stop);
}

void IntervalSieve::finishStart(std::span<const std::vector<std::uint64_t>> firstWindows) {
  std::fill(struck_.begin(), struck_.end(), 0);
  for (const std::vector<std::uint64_t>& window : firstWindows) {
    for (std::size_t w = 0; w < struck_.size(); ++w) struck_[w] |= window[w];
  }
  windowStart_ = 0;
  position_ = 0;
}

bool IntervalSieve::restart(const mpz_class& start, std::uint64_t widePrimesBelow,
                            const StopFlag& stop) {
  std::fill(struck_.begin(), struck_.end(), 0);
  for (std::size_t part = 0; part < startParts(widePrimesBelow); ++part) {
    if (!startPart(start, widePrimesBelow, part, struck_, stop)) return false;
  }
  windowStart_ = 0;
  position_ = 0;
  return true;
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
