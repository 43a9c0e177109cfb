#include <cstdlib>

#include "prime/probable_prime_tests.h"

namespace engine {
namespace {

// value / 2 mod n, for 0 <= value < n and odd n.
void halveModulo(mpz_class& value, const mpz_class& n) {
  if (mpz_odd_p(value.get_mpz_t())) value += n;
  mpz_tdiv_q_2exp(value.get_mpz_t(), value.get_mpz_t(), 1);
}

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

}  // namespace

TestResult strongLucas(const mpz_class& n, const StopFlag& stop) {
  const long d = selfridgeD(n);
  if (d == 0) return TestResult::composite;
  const long q = (1 - d) / 4;  // P = 1

  const mpz_class nPlusOne = n + 1;
  const mp_bitcnt_t twos = mpz_scan1(nPlusOne.get_mpz_t(), 0);
  mpz_class oddPart;
  mpz_tdiv_q_2exp(oddPart.get_mpz_t(), nPlusOne.get_mpz_t(), twos);

  // U_k, V_k and Q^k mod n, for k running through the leading bits of the odd part.
  mpz_class u = 1;
  mpz_class v = 1;
  mpz_class qk = q;
  reduce(qk, n);
  mpz_class scratch;
  const auto topBit = static_cast<long>(mpz_sizeinbase(oddPart.get_mpz_t(), 2)) - 1;
  for (long bit = topBit - 1; bit >= 0; --bit) {
    if ((bit & 31) == 0 && raised(stop)) return TestResult::stopped;
    // k -> 2k: U_2k = U_k V_k, V_2k = V_k^2 - 2 Q^k.
    u *= v;
    reduce(u, n);
    v *= v;
    v -= qk;
    v -= qk;
    reduce(v, n);
    qk *= qk;
    reduce(qk, n);
    if (mpz_tstbit(oddPart.get_mpz_t(), static_cast<mp_bitcnt_t>(bit)) != 0) {
      // k -> k + 1: U_k+1 = (P U_k + V_k) / 2, V_k+1 = (D U_k + P V_k) / 2.
      scratch = u + v;
      reduce(scratch, n);
      mpz_mul_si(v.get_mpz_t(), u.get_mpz_t(), d);
      v += scratch;
      v -= u;
      reduce(v, n);
      u = scratch;
      halveModulo(u, n);
      halveModulo(v, n);
      mpz_mul_si(qk.get_mpz_t(), qk.get_mpz_t(), q);
      reduce(qk, n);
    }
  }

  if (u == 0) return TestResult::probablePrime;
  for (mp_bitcnt_t r = 0; r < twos; ++r) {
    if (v == 0) return TestResult::probablePrime;
    if (r + 1 == twos) break;
    if (raised(stop)) return TestResult::stopped;
    v *= v;
    v -= qk;
    v -= qk;
    reduce(v, n);
    qk *= qk;
    reduce(qk, n);
  }
  return TestResult::composite;
}

}  // namespace engine
