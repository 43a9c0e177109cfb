#pragma once
// Modular arithmetic by OpenSSL's libcrypto (Montgomery multiplication), on GMP's numbers.

#include <gmpxx.h>

#include "prime/stop_flag.h"

namespace engine {

// result = base^exponent mod n, for odd n > 1 and 0 <= base < n. Throws std::bad_alloc when
// libcrypto runs out of memory.
void opensslPowerMod(mpz_class& result, const mpz_class& base, const mpz_class& exponent,
                     const mpz_class& n);

// result = 2^exponent mod n, likewise; false when `stop` was raised midway.
bool opensslPowerOfTwoMod(mpz_class& result, const mpz_class& exponent, const mpz_class& n,
                          const StopFlag& stop);

// The strong Lucas test's loop (strong_lucas.cpp): for each bit of j from the top, with
// (w, wNext) = (W_k, W_k+1), W_2k+1 = W_k W_k+1 - P' and W_2k+2 = W_k+1^2 - 2 for a set bit, or
// W_2k = W_k^2 - 2 and W_2k+1 likewise for a clear one; all values in [0, n), n odd and > 1.
// false when `stop` was raised midway; throws std::bad_alloc like the others.
bool opensslLucasSteps(mpz_class& w, mpz_class& wNext, const mpz_class& j, const mpz_class& pPrime,
                       const mpz_class& n, const StopFlag& stop);

}  // namespace engine
