#include "rsa/key_derivation.h"

#include <array>
#include <span>
#include <utility>

#include "failures/shown_number.h"
#include "keyfiles/key_number_parser.h"
#include "os/processes/processes.h"
#include "prime/primality.h"

namespace engine {

std::optional<mpz_class> modulusOf(const mpz_class& p, const mpz_class& q) {
  mpz_class n = p * q;
  if (mpz_sizeinbase(n.get_mpz_t(), 2) > maxKeyBits) return std::nullopt;
  return n;
}

std::optional<mpz_class> privateExponentOf(const mpz_class& p, const mpz_class& q,
                                           const mpz_class& e, std::string* whyNot) {
  auto refuse = [whyNot](std::string why) -> std::optional<mpz_class> {
    if (whyNot != nullptr) *whyNot = std::move(why);
    return std::nullopt;
  };
  for (const auto& [name, value] : {std::pair{"p", &p}, std::pair{"q", &q}}) {
    if (*value < 2) {
      return refuse(std::string(name) + " = " + shownNumber(*value) +
                    " is not prime: primes are 2 and above");
    }
  }
  if (p == q) {
    return refuse("p and q are both " + shownNumber(p) + ": RSA needs two different primes");
  }
  if (!modulusOf(p, q)) {
    return refuse("n = p*q would have more than " + std::to_string(maxKeyBits) +
                  " bits, more than a key file of this tool holds");
  }
  const mpz_class phi = (p - 1) * (q - 1);
  if (e <= 1 || e >= phi) {
    return refuse("e = " + shownNumber(e) +
                  " is not between 1 and (p-1)(q-1) = " + shownNumber(phi) + ", both excluded");
  }
  mpz_class d;
  if (mpz_invert(d.get_mpz_t(), e.get_mpz_t(), phi.get_mpz_t()) == 0) {
    mpz_class factor;
    mpz_gcd(factor.get_mpz_t(), e.get_mpz_t(), phi.get_mpz_t());
    return refuse("e = " + shownNumber(e) + " shares the factor " + shownNumber(factor) +
                  " with (p-1)(q-1) = " + shownNumber(phi));
  }
  // The cheap checks come first: proving primality of large numbers takes the longest.
  const std::array primes{p, q};
  const auto threads = static_cast<unsigned>(allowedCpus().size());
  if (!areProbablePrimes(primes, systemRandomSource(), threads)) {
    // Only on failure: which of the two it was.
    const bool pIsPrime =
        areProbablePrimes(std::span(primes).first(1), systemRandomSource(), threads);
    return refuse(pIsPrime ? "q = " + shownNumber(q) + " is not prime"
                           : "p = " + shownNumber(p) + " is not prime");
  }
  return d;
}

}  // namespace engine
