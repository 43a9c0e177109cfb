#pragma once
// The odd numbers start, start + 2, start + 4, ... with the multiples of small primes struck out,
// one window of the bitmap at a time. Each small prime keeps its next multiple's position, so
// moving on to the next window costs no big-number arithmetic.

#include <gmpxx.h>

#include <cstdint>
#include <span>
#include <vector>

#include "prime/stop_flag.h"

namespace engine {

class IntervalSieve {
 public:
  // `primes`: ascending odd primes, all below every number the sieve will see. `windowOdds`: a
  // multiple of 64.
  IntervalSieve(std::span<const std::uint32_t> primes, std::uint32_t windowOdds);

  // Starts over at the odd number `start`. The primes from the last of `primes` up to
  // `widePrimesBelow` strike the first window too, without being kept for later windows. false
  // when stopped midway.
  bool restart(const mpz_class& start, std::uint64_t widePrimesBelow, const StopFlag& stop);

  // The same start cut in parts that threads may do at once, each striking a first window of its
  // own (firstWindowWords() words, zero at first); finishStart() then joins them. Parts write
  // disjoint state, so any parts may run together, each exactly once.
  std::size_t startParts(std::uint64_t widePrimesBelow) const;
  std::size_t firstWindowWords() const { return windowOdds_ / 64; }
  bool startPart(const mpz_class& start, std::uint64_t widePrimesBelow, std::size_t part,
                 std::span<std::uint64_t> firstWindow, const StopFlag& stop);
  // Once every part is done: the first window is the union of theirs.
  void finishStart(std::span<const std::vector<std::uint64_t>> firstWindows);

  // i of the next number start + 2i that no small prime divides.
  std::uint64_t nextSurvivor();

 private:
  void strikeWindow();
  std::uint64_t widePrimesFrom() const;

  std::span<const std::uint32_t> primes_;
  std::uint32_t windowOdds_;
  // For primes_[k], the position in the current window of its next odd multiple.
  std::vector<std::uint32_t> nextMultiple_;
  std::vector<std::uint64_t> struck_;
  std::uint64_t windowStart_ = 0;
  std::uint32_t position_ = 0;
};

}  // namespace engine
