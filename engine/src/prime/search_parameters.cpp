#include "prime/search_parameters.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

SieveParameters sieveParametersFor(std::size_t bits) {
  // A test costs about bits^2.6 and a small prime's share of the sieve's start about bits^0.5 to
  // bits (one division of the start per few primes), while each further prime p spares 1/p of
  // the tests, of which there are about bits: the best bound grows about as bits^3. The threads
  // share out both the start and the tests, so their number does not move it. The scale is
  // measured: 2^21 at 2048 bits (alternating fresh processes on 2 CPUs of a busy machine, 80
  // pairs: 67 ms mean against 88 with 2^22; at 1024 bits 14.5 against 15.4 ms, 150 pairs;
  // prime_model gives the start's and the tests' shares).
  const double scaled = std::ldexp(std::pow(static_cast<double>(bits) / 2048.0, 3.0), 21);
  std::uint64_t bound = static_cast<std::uint64_t>(std::clamp(scaled, 1024.0, 4294967295.0));
  // Every candidate is at least 2^(bits-1) and must not be struck for being a small prime itself.
  if (bits <= 33) bound = std::min<std::uint64_t>(bound, std::uint64_t{1} << (bits - 1));

  // Windows of about 90 expected prime gaps (bits * ln 2 / 2 odd numbers apart), so that a search
  // seldom needs a second one: only the first is struck by every prime up to the bound, the
  // others by the kept table, which a fresh process has to build alone before the start (0.2 ms
  // below 2^18, 14 ms below 2^24) while the threads share out the primes above it.
  const std::uint32_t window = std::clamp(
      std::bit_ceil(static_cast<std::uint32_t>(std::min<std::size_t>(bits, 1 << 20) * 32)),
      std::uint32_t{1} << 16, std::uint32_t{1} << 20);
  return {bound, static_cast<std::uint32_t>(std::min<std::uint64_t>(bound, 1 << 18)), window};
}

double expectedTestsFor(std::size_t bits, std::uint64_t primesBelow) {
  // One odd number of this size in bits ln 2 / 2 is prime; the sieve leaves a share of the odd
  // numbers that Mertens' theorem gives: the product of (1 - 1/p) over the odd primes p below the
  // bound, about 2 e^-gamma / ln(bound).
  constexpr double eulerGamma = 0.5772156649015329;
  const double oddsPerPrime = static_cast<double>(bits) * std::log(2.0) / 2.0;
  const double bound = std::max(static_cast<double>(primesBelow), 3.0);
  const double survivingShare = std::min(2.0 * std::exp(-eulerGamma) / std::log(bound), 1.0);
  return oddsPerPrime * survivingShare;
}

}  // namespace engine
