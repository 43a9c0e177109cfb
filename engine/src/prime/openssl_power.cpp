#include "prime/openssl_power.h"

#include <openssl/bn.h>

#include <bit>
#include <memory>
#include <new>

namespace engine {
namespace {

static_assert(std::endian::native == std::endian::little,
              "GMP's limbs are read as one little-endian byte string");

struct BignumFree {
  void operator()(BIGNUM* number) const { BN_free(number); }
};
struct ContextFree {
  void operator()(BN_CTX* context) const { BN_CTX_free(context); }
};
struct MontgomeryFree {
  void operator()(BN_MONT_CTX* montgomery) const { BN_MONT_CTX_free(montgomery); }
};
using Bignum = std::unique_ptr<BIGNUM, BignumFree>;
using Context = std::unique_ptr<BN_CTX, ContextFree>;

// Exponent bits between two looks at the stop flag: under 1 ms at 4096 bits, 50 ms at 11264.
constexpr long bitsPerLook = 256;

template <typename Pointer>
Pointer checked(Pointer pointer) {
  if (!pointer) throw std::bad_alloc();
  return pointer;
}

// The limbs, least significant first, are the number's little-endian bytes.
Bignum toBignum(const mpz_class& value) {
  const auto bytes = static_cast<int>(mpz_size(value.get_mpz_t()) * sizeof(mp_limb_t));
  const auto* limbs = reinterpret_cast<const unsigned char*>(mpz_limbs_read(value.get_mpz_t()));
  return Bignum(checked(BN_lebin2bn(limbs, bytes, nullptr)));
}

void fromBignum(mpz_class& result, const BIGNUM* value) {
  const auto bytes = static_cast<std::size_t>(BN_num_bytes(value));
  const std::size_t limbCount = (bytes + sizeof(mp_limb_t) - 1) / sizeof(mp_limb_t);
  if (limbCount == 0) {
    result = 0;
    return;
  }
  mp_limb_t* limbs = mpz_limbs_write(result.get_mpz_t(), static_cast<mp_size_t>(limbCount));
  BN_bn2lebinpad(value, reinterpret_cast<unsigned char*>(limbs),
                 static_cast<int>(limbCount * sizeof(mp_limb_t)));
  mpz_limbs_finish(result.get_mpz_t(), static_cast<mp_size_t>(limbCount));
}

template <typename Exponentiate>
void exponentiate(mpz_class& result, const mpz_class& n, Exponentiate&& power) {
  const Context context(checked(BN_CTX_new()));
  const Bignum modulus = toBignum(n);
  const Bignum value(checked(BN_new()));
  if (power(value.get(), modulus.get(), context.get()) != 1) throw std::bad_alloc();
  fromBignum(result, value.get());
}

}  // namespace

void opensslPowerMod(mpz_class& result, const mpz_class& base, const mpz_class& exponent,
                     const mpz_class& n) {
  const Bignum b = toBignum(base);
  const Bignum e = toBignum(exponent);
  exponentiate(result, n, [&](BIGNUM* r, const BIGNUM* m, BN_CTX* context) {
    return BN_mod_exp_mont(r, b.get(), e.get(), m, context, nullptr);
  });
}

bool opensslPowerOfTwoMod(mpz_class& result, const mpz_class& exponent, const mpz_class& n,
                          const StopFlag& stop) {
  const Context context(checked(BN_CTX_new()));
  const Bignum modulus = toBignum(n);
  const std::unique_ptr<BN_MONT_CTX, MontgomeryFree> montgomery(checked(BN_MONT_CTX_new()));
  BN_CTX* c = context.get();
  BN_MONT_CTX* m = montgomery.get();
  if (BN_MONT_CTX_set(m, modulus.get(), c) != 1) throw std::bad_alloc();
  // A squaring in Montgomery's form for each bit, and for a set bit a doubling, which costs a
  // shift: the one-word form (BN_mod_exp_mont_word) divides instead whenever its word fills,
  // some 8% of a 1024-bit test.
  const Bignum x(checked(BN_new()));
  if (BN_one(x.get()) != 1 || BN_to_montgomery(x.get(), x.get(), m, c) != 1) {
    throw std::bad_alloc();
  }
  const auto topBit = static_cast<long>(mpz_sizeinbase(exponent.get_mpz_t(), 2)) - 1;
  for (long bit = topBit; bit >= 0; --bit) {
    if (bit % bitsPerLook == 0 && raised(stop)) return false;
    if (BN_mod_mul_montgomery(x.get(), x.get(), x.get(), m, c) != 1) throw std::bad_alloc();
    if (mpz_tstbit(exponent.get_mpz_t(), static_cast<mp_bitcnt_t>(bit)) != 0 &&
        BN_mod_lshift1_quick(x.get(), x.get(), modulus.get()) != 1) {
      throw std::bad_alloc();
    }
  }
  if (BN_from_montgomery(x.get(), x.get(), m, c) != 1) throw std::bad_alloc();
  fromBignum(result, x.get());
  return true;
}

bool opensslLucasSteps(mpz_class& w, mpz_class& wNext, const mpz_class& j, const mpz_class& pPrime,
                       const mpz_class& n, const StopFlag& stop) {
  const Context context(checked(BN_CTX_new()));
  const Bignum modulus = toBignum(n);
  const std::unique_ptr<BN_MONT_CTX, MontgomeryFree> montgomery(checked(BN_MONT_CTX_new()));
  if (BN_MONT_CTX_set(montgomery.get(), modulus.get(), context.get()) != 1) throw std::bad_alloc();
  BN_CTX* c = context.get();
  BN_MONT_CTX* m = montgomery.get();
  // Every value in Montgomery's form, so that each product costs one multiplication.
  const auto montgomeryForm = [&](const mpz_class& value) {
    Bignum number = toBignum(value);
    if (BN_to_montgomery(number.get(), number.get(), m, c) != 1) throw std::bad_alloc();
    return number;
  };
  const Bignum x = montgomeryForm(w);
  const Bignum y = montgomeryForm(wNext);
  const Bignum p = montgomeryForm(pPrime);
  const Bignum two = montgomeryForm(2);
  // x = x y - p and y = y^2 - 2 for a set bit of j; y = x y - p and x = x^2 - 2 for a clear one.
  const auto topBit = static_cast<long>(mpz_sizeinbase(j.get_mpz_t(), 2)) - 1;
  for (long bit = topBit; bit >= 0; --bit) {
    if ((bit & 31) == 0 && raised(stop)) return false;
    const bool set = mpz_tstbit(j.get_mpz_t(), static_cast<mp_bitcnt_t>(bit)) != 0;
    BIGNUM* product = set ? x.get() : y.get();
    BIGNUM* squared = set ? y.get() : x.get();
    if (BN_mod_mul_montgomery(product, x.get(), y.get(), m, c) != 1 ||
        BN_mod_sub_quick(product, product, p.get(), modulus.get()) != 1 ||
        BN_mod_mul_montgomery(squared, squared, squared, m, c) != 1 ||
        BN_mod_sub_quick(squared, squared, two.get(), modulus.get()) != 1) {
      throw std::bad_alloc();
    }
  }
  if (BN_from_montgomery(x.get(), x.get(), m, c) != 1 ||
      BN_from_montgomery(y.get(), y.get(), m, c) != 1) {
    throw std::bad_alloc();
  }
  fromBignum(w, x.get());
  fromBignum(wNext, y.get());
  return true;
}

}  // namespace engine
