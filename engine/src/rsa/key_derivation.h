#pragma once
// Deriving the modulus and the private exponent from the primes.

#include <gmpxx.h>

#include <optional>
#include <string>

namespace engine {

// n = p*q; nullopt when n would have more than maxKeyBits bits, since no key file could hold it.
std::optional<mpz_class> modulusOf(const mpz_class& p, const mpz_class& q);

// d, the inverse of e modulo phi = (p-1)(q-1); nullopt when no such key exists: p or q not prime,
// p equal to q, e not strictly between 1 and phi, e sharing a factor with phi, or n too large
// for a key file. Then `whyNot` (where given) receives why, as a sentence without its full stop.
std::optional<mpz_class> privateExponentOf(const mpz_class& p, const mpz_class& q,
                                           const mpz_class& e, std::string* whyNot = nullptr);

}  // namespace engine
