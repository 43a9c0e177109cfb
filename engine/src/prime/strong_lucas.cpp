#include "prime/strong_lucas.h"

#include <cstddef>
#include <cstdlib>

#include "prime/folding_modulus.h"
#include "prime/openssl_power.h"

namespace engine {
namespace {

void reduce(mpz_class& value, const mpz_class& n) {
  mpz_mod(value.get_mpz_t(), value.get_mpz_t(), n.get_mpz_t());
}

// Selfridge's D, or 0 when the search shows n composite.
long selfridgeD(const mpz_class& n) {
  long d = 5;
  for (int tries = 0;; ++tries) {
    const int jacobi = mpz_si_kronecker(d, n.get_mpz_t());
    if (jacobi == -1) return d;
    // A shared factor below n settles it.
    if (jacobi == 0 && mpz_cmpabs_ui(n.get_mpz_t(), static_cast<unsigned long>(std::labs(d))) != 0)
      return 0;
    // Only a square keeps the search going for long; it is composite here (n > 3 and odd).
    if (tries == 20 && mpz_perfect_square_p(n.get_mpz_t())) return 0;
    d = d > 0 ? -(d + 2) : -d + 2;
  }
}

// Below this size OpenSSL's Montgomery products are the faster, as for the exponentiations
// (modular_power.cpp): a 2048-bit test takes 3.7 ms by them, 5.2 by GMP's products reduced by
// folding, 6.3 reduced by division (prime_model, the Lucas figure).
constexpr std::size_t gmpFromBits = 7168;

// Steps (W_k, W_k+1) through the bits of j from the top, each term a product less a constant:
// the loop is all but the whole test. false when stopped.
bool lucasSequence(mpz_class& w, mpz_class& wNext, const mpz_class& j, const mpz_class& pPrime,
                   const mpz_class& n, const StopFlag& stop) {
  if (mpz_sizeinbase(n.get_mpz_t(), 2) < gmpFromBits) {
    return opensslLucasSteps(w, wNext, j, pPrime, n, stop);
  }
  FoldingModulus modulus(n);
  // A product less a constant below n: from -n up, put back into [0, n).
  const auto reduce = [&](mpz_class& value) {
    if (value < 0) {
      value += n;
    } else {
      modulus.reduce(value);
    }
  };
  const auto topBit = static_cast<long>(mpz_sizeinbase(j.get_mpz_t(), 2)) - 1;
  for (long bit = topBit; bit >= 0; --bit) {
    if ((bit & 31) == 0 && raised(stop)) return false;
    if (mpz_tstbit(j.get_mpz_t(), static_cast<mp_bitcnt_t>(bit)) != 0) {
      w *= wNext;  // W_2k+1 = W_k W_k+1 - P'
      w -= pPrime;
      wNext *= wNext;  // W_2k+2 = W_k+1^2 - 2
      wNext -= 2;
    } else {
      wNext *= w;
      wNext -= pPrime;
      w *= w;  // W_2k = W_k^2 - 2
      w -= 2;
    }
    reduce(w);
    reduce(wNext);
  }
  return true;
}

}  // namespace

// The test (Baillie and Wagstaff, "Lucas Pseudoprimes", Math. Comp. 35 (1980), 1391-1417):
// with roots a, b of x^2 - Px + Q and n + 1 = d 2^s, d odd, n is a strong Lucas
// probable prime when U_d or V_d, or one of V_2d ... V_d2^(s-1), vanishes mod n.
//
// The values come from the sequence with parameters P' = P^2/Q - 2 and Q' = 1, whose terms are
// W_k = V_2k / Q^k: from the closed form V_k = a^k + b^k and ab = Q,
//   V_2k / Q^k = (a/b)^k + (b/a)^k = V_k(a/b + b/a, 1), and a/b + b/a = (a^2 + b^2)/ab = P^2/Q - 2.
// With Q' = 1 the doubling formulas V_2k = V_k^2 - 2 Q^k and V_2k+1 = V_k V_k+1 - P Q^k (ibid.)
// carry no power of Q, so each step costs two products instead of three. With P = 1,
// d = 2j + 1 and L = 2 W_j+1 - P' W_j:
//   U_d = Q^j (W_j + L Q / D) / 2,  V_d = Q^j (W_j + L Q) / 2,  V_d2^r = Q^(d 2^(r-1)) W_d2^(r-1).
// Q and D are prime to n here, so each condition needs no division.
TestResult strongLucas(const mpz_class& n, const StopFlag& stop) {
  const long d = selfridgeD(n);
  if (d == 0) return TestResult::composite;
  const long q = (1 - d) / 4;  // P = 1

  mpz_class qInverse = q;
  reduce(qInverse, n);
  // A factor shared with Q: composite, as a prime n never divides Q (then D = 1 mod n).
  if (mpz_invert(qInverse.get_mpz_t(), qInverse.get_mpz_t(), n.get_mpz_t()) == 0) {
    return TestResult::composite;
  }
  mpz_class pPrime = qInverse - 2;
  reduce(pPrime, n);

  const mpz_class nPlusOne = n + 1;
  const mp_bitcnt_t twos = mpz_scan1(nPlusOne.get_mpz_t(), 0);
  mpz_class j;
  mpz_tdiv_q_2exp(j.get_mpz_t(), nPlusOne.get_mpz_t(), twos + 1);

  // (W_k, W_k+1) for k running through the leading bits of j.
  mpz_class w = 2;
  mpz_class wNext = pPrime;
  if (!lucasSequence(w, wNext, j, pPrime, n, stop)) return TestResult::stopped;

  mpz_class lq = 2 * wNext - pPrime * w;
  lq *= q;
  reduce(lq, n);
  mpz_class condition = d * w + lq;  // D U_d up to a factor prime to n
  if (mpz_divisible_p(condition.get_mpz_t(), n.get_mpz_t()) != 0) return TestResult::probablePrime;
  condition = w + lq;  // V_d likewise
  if (mpz_divisible_p(condition.get_mpz_t(), n.get_mpz_t()) != 0) return TestResult::probablePrime;

  // W_d, W_2d, ...: V_2d, V_4d, ... up to a factor prime to n.
  w *= wNext;
  w -= pPrime;
  reduce(w, n);
  for (mp_bitcnt_t r = 1; r < twos; ++r) {
    if (w == 0) return TestResult::probablePrime;
    if (raised(stop)) return TestResult::stopped;
    w *= w;
    w -= 2;
    reduce(w, n);
  }
  return TestResult::composite;
}

}  // namespace engine
