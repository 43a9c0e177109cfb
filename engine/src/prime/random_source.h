#pragma once
// Where the engine's random bits come from: the operating system's cryptographic random source in
// production; tests substitute a seeded or a failing source through the same interface.

#include <gmpxx.h>

#include <cstddef>
#include <span>
#include <stdexcept>

namespace engine {

// A random source that cannot deliver. Prime generation ends in failure rather than settle for
// weaker bits.
class RandomSourceFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Fills all of `bytes` or throws RandomSourceFailure. Safe to call from several threads at once.
  virtual void fill(std::span<unsigned char> bytes) = 0;
};

// getrandom(): the kernel's cryptographic random source.
RandomSource& systemRandomSource();

// A uniformly random number in [0, 2^bits).
mpz_class randomBits(RandomSource& random, std::size_t bits);

// A uniformly random number in [0, bound), bound > 0.
mpz_class randomBelow(RandomSource& random, const mpz_class& bound);

}  // namespace engine
