#include <array>
#include <utility>

#include "prime/probable_prime_tests.h"

namespace engine {

int millerRabinRoundsAfterLucas(std::size_t bits) {
  // FIPS 186-5 table B.1, "M-R tests when followed by one Lucas test": 4 rounds for 1024-bit
  // primes, 3 for 1536 and 2 for 2048; larger primes only lower the error bound. Below 1024 bits
  // the table has no row; there the rounds are those that Appendix C.1's bound asks of
  // Miller-Rabin alone for an error of 2^-112, with no credit taken for the Lucas test.
  static constexpr std::array<std::pair<std::size_t, int>, 13> minimumBitsAndRounds{{
      {2048, 2},
      {1536, 3},
      {1024, 4},
      {896, 5},
      {768, 6},
      {640, 7},
      {512, 9},
      {384, 12},
      {256, 20},
      {192, 29},
      {128, 40},
      {96, 45},
      {65, 50},
  }};
  for (const auto& [minimumBits, rounds] : minimumBitsAndRounds) {
    if (bits >= minimumBits) return rounds;
  }
  return 0;
}

}  // namespace engine
