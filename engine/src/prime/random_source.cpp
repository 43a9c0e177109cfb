#include "prime/random_source.h"

#include <vector>

#include "os/processes/processes.h"

namespace engine {
namespace {

class SystemRandomSource final : public RandomSource {
 public:
  void fill(std::span<unsigned char> bytes) override {
    if (!fillWithSystemRandomBytes(bytes)) {
      throw RandomSourceFailure("the system's random source failed");
    }
  }
};

}  // namespace

RandomSource& systemRandomSource() {
  // Never destroyed: a search may still draw from it while the process runs its exit handlers.
  static auto& source = *new SystemRandomSource;
  return source;
}

mpz_class randomBits(RandomSource& random, std::size_t bits) {
  mpz_class value;
  if (bits == 0) return value;
  std::vector<unsigned char> bytes((bits + 7) / 8);
  random.fill(bytes);
  const std::size_t spare = bytes.size() * 8 - bits;
  bytes.front() = static_cast<unsigned char>(bytes.front() & (0xFFu >> spare));
  mpz_import(value.get_mpz_t(), bytes.size(), 1, 1, 1, 0, bytes.data());
  return value;
}

mpz_class randomBelow(RandomSource& random, const mpz_class& bound) {
  const std::size_t bits = mpz_sizeinbase(bound.get_mpz_t(), 2);
  // Rejection keeps the draw uniform; each try succeeds with probability above 1/2.
  for (;;) {
    mpz_class value = randomBits(random, bits);
    if (value < bound) return value;
  }
}

}  // namespace engine
