#pragma once
// Products modulo a fixed odd n, each reduced in about the time of one product of n's size.

#include <gmpxx.h>

namespace engine {

// Reduction modulo n by folding and then Barrett's estimate (Hasenplaugh, Gaubatz and Gopal,
// "Fast Modular Reduction", ARITH-18, 2007). With k the size of n and h = k/2, the bits of z above
// k + h are folded down by F = 2^(k+h) mod n, a product of half the size; what remains has fewer
// than k + t bits, t = k - h + 1, and the quotient estimated from its top t + 1 bits times
// mu = floor(2^(k+t) / n) is at most 2 short. Both products are half-sized, where a plain
// Barrett step costs two full ones.
class FoldingModulus {
 public:
  explicit FoldingModulus(const mpz_class& n)
      : n_(n),
        k_(mpz_sizeinbase(n.get_mpz_t(), 2)),
        foldAt_(k_ + k_ / 2),
        estimateShift_(k_ - k_ / 2 + 2) {
    mpz_class power;
    mpz_setbit(power.get_mpz_t(), foldAt_);
    mpz_mod(fold_.get_mpz_t(), power.get_mpz_t(), n.get_mpz_t());
    power = 0;
    mpz_setbit(power.get_mpz_t(), k_ + estimateShift_ - 1);
    mpz_tdiv_q(mu_.get_mpz_t(), power.get_mpz_t(), n.get_mpz_t());
  }

  // z = z mod n, for 0 <= z < n^2.
  void reduce(mpz_class& z) {
    mpz_tdiv_q_2exp(high_.get_mpz_t(), z.get_mpz_t(), foldAt_);
    mpz_fdiv_r_2exp(z.get_mpz_t(), z.get_mpz_t(), foldAt_);
    mpz_addmul(z.get_mpz_t(), high_.get_mpz_t(), fold_.get_mpz_t());
    mpz_tdiv_q_2exp(high_.get_mpz_t(), z.get_mpz_t(), k_ - 1);
    high_ *= mu_;
    mpz_tdiv_q_2exp(high_.get_mpz_t(), high_.get_mpz_t(), estimateShift_);
    mpz_submul(z.get_mpz_t(), high_.get_mpz_t(), n_.get_mpz_t());
    while (z >= n_) z -= n_;
  }

  void square(mpz_class& z) {
    mpz_mul(z.get_mpz_t(), z.get_mpz_t(), z.get_mpz_t());
    reduce(z);
  }

  void multiply(mpz_class& z, const mpz_class& factor) {
    z *= factor;
    reduce(z);
  }

  void doubleIt(mpz_class& z) {
    z <<= 1;
    if (z >= n_) z -= n_;
  }

 private:
  const mpz_class& n_;
  mp_bitcnt_t k_;
  mp_bitcnt_t foldAt_;
  mp_bitcnt_t estimateShift_;
  mpz_class fold_;
  mpz_class mu_;
  mpz_class high_;
};

}  // namespace engine
