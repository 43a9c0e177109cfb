#include "support/independent_prime_check.h"

#include <openssl/bn.h>

#include <memory>

IndependentCheck checkWithLibcrypto(const QByteArray& decimal) {
  if (decimal.isEmpty()) return {};
  BIGNUM* parsed = nullptr;
  // BN_dec2bn reads the longest run of digits: the whole text must be that run.
  if (BN_dec2bn(&parsed, decimal.constData()) != decimal.size()) {
    BN_free(parsed);
    return {};
  }
  const std::unique_ptr<BIGNUM, decltype(&BN_free)> number(parsed, &BN_free);
  const std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> context(BN_CTX_new(), &BN_CTX_free);
  if (context == nullptr || BN_check_prime(number.get(), context.get(), nullptr) != 1) return {};
  return {true, BN_num_bits(number.get())};
}
