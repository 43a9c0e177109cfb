#include "prime/modular_power.h"

#include <cstddef>

#include "prime/gmp_power.h"
#include "prime/openssl_power.h"

namespace engine {
namespace {

// Moduli of at least these sizes go to GMP: below them OpenSSL's Montgomery exponentiation is the
// faster (engine_bench --benchmark_filter=prime_power_, which times both libraries side by side
// at each size: a 2048-bit test costs 1.7 ms by OpenSSL's products against 2.8 ms by GMP; at
// 7168 bits the general forms are even). For base 2, squarings and doublings in Montgomery's form
// keep their lead further up: 258 against 262 ms at 11264 bits, 336 against 325 at 12288.
constexpr std::size_t gmpFromBits = 7168;
constexpr std::size_t gmpFromBitsForTwo = 11264;

std::size_t bitsOf(const mpz_class& n) {
  return mpz_sizeinbase(n.get_mpz_t(), 2);
}

}  // namespace

bool powerMod(mpz_class& result, const mpz_class& base, const mpz_class& exponent,
              const mpz_class& n, const StopFlag& stop) {
  if (bitsOf(n) >= gmpFromBits) return gmpPowerMod(result, base, exponent, n, stop);
  opensslPowerMod(result, base, exponent, n);
  return !raised(stop);
}

bool powerOfTwoMod(mpz_class& result, const mpz_class& exponent, const mpz_class& n,
                   const StopFlag& stop) {
  if (bitsOf(n) >= gmpFromBitsForTwo) return gmpPowerOfTwoMod(result, exponent, n, stop);
  return opensslPowerOfTwoMod(result, exponent, n, stop) && !raised(stop);
}

}  // namespace engine
