#include "prime/gmp_power.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "prime/folding_modulus.h"

namespace engine {
namespace {

// From this size on, one mpz_powm (0.33 s at 12288 bits, 0.8 s at 17000, 3.6 s at 32767) is too
// long to run without looking at the stop flag; below it, a test ends well within the second
// that a stop request may take. For base 2 the loop is a little faster than mpz_powm and serves
// whether or not a stop can come (3.7 against 4.0 s and 3.85 against 4.2 s at 32767 bits, 1.80
// against 1.94 s at 24576), for other bases 14 to 24% slower, so it runs only where a stop may
// come (engine_bench --benchmark_filter=prime_power_gmp: the "stoppable" rows against the others).
constexpr std::size_t loopFromBits = 12288;
// Exponent bits between two looks at the stop flag: about 30 ms at 32767 bits.
constexpr long bitsPerLook = 256;
// Bits per window of the general base: 16 odd powers kept.
constexpr int windowBits = 5;

bool longerThanALook(const mpz_class& n) {
  return mpz_sizeinbase(n.get_mpz_t(), 2) >= loopFromBits;
}

bool bit(const mpz_class& exponent, long index) {
  return mpz_tstbit(exponent.get_mpz_t(), static_cast<mp_bitcnt_t>(index)) != 0;
}

long topBit(const mpz_class& exponent) {
  return static_cast<long>(mpz_sizeinbase(exponent.get_mpz_t(), 2)) - 1;
}

}  // namespace

bool gmpPowerMod(mpz_class& result, const mpz_class& base, const mpz_class& exponent,
                 const mpz_class& n, const StopFlag& stop) {
  if (!mayBeRaised(stop) || !longerThanALook(n)) {
    mpz_powm(result.get_mpz_t(), base.get_mpz_t(), exponent.get_mpz_t(), n.get_mpz_t());
    return !raised(stop);
  }
  FoldingModulus modulus(n);
  // oddPowers[i] = base^(2i + 1).
  std::array<mpz_class, std::size_t{1} << (windowBits - 1)> oddPowers;
  oddPowers[0] = base;
  mpz_class baseSquared = base;
  modulus.square(baseSquared);
  for (std::size_t i = 1; i < oddPowers.size(); ++i) {
    oddPowers[i] = oddPowers[i - 1];
    modulus.multiply(oddPowers[i], baseSquared);
  }
  // Sliding windows from the top: each window starts and ends with a set bit.
  result = 1;
  long nextLook = topBit(exponent) - bitsPerLook;
  for (long i = topBit(exponent); i >= 0;) {
    if (i <= nextLook) {
      if (raised(stop)) return false;
      nextLook = i - bitsPerLook;
    }
    if (!bit(exponent, i)) {
      modulus.square(result);
      --i;
      continue;
    }
    long low = std::max(i - windowBits + 1, 0L);
    while (!bit(exponent, low)) ++low;
    unsigned long window = 0;
    for (long j = i; j >= low; --j) {
      modulus.square(result);
      window = window << 1 | (bit(exponent, j) ? 1UL : 0UL);
    }
    modulus.multiply(result, oddPowers[window / 2]);
    i = low - 1;
  }
  return !raised(stop);
}

bool gmpPowerOfTwoMod(mpz_class& result, const mpz_class& exponent, const mpz_class& n,
                      const StopFlag& stop) {
  if (!longerThanALook(n)) {
    const mpz_class two = 2;
    mpz_powm(result.get_mpz_t(), two.get_mpz_t(), exponent.get_mpz_t(), n.get_mpz_t());
    return !raised(stop);
  }
  FoldingModulus modulus(n);
  result = 1;
  for (long i = topBit(exponent); i >= 0; --i) {
    if (i % bitsPerLook == 0 && raised(stop)) return false;
    modulus.square(result);
    if (bit(exponent, i)) modulus.doubleIt(result);
  }
  return !raised(stop);
}

}  // namespace engine
