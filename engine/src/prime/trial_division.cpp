#include "prime/trial_division.h"

#include <cstdint>
#include <span>
#include <vector>

#include "prime/small_primes.h"

namespace engine {
namespace {

// The trial primes in runs whose products fit a machine word, so that one division of n serves
// a whole run.
struct PrimeRun {
  unsigned long product;
  std::span<const std::uint32_t> primes;
};

const std::vector<PrimeRun>& primeRuns() {
  // Never destroyed: a search may still divide on a thread while the process runs its exit
  // handlers.
  static const auto& runs = *new std::vector<PrimeRun>([] {
    std::vector<PrimeRun> result;
    const std::vector<std::uint32_t>& primes = trialDivisionPrimes();
    std::size_t first = 0;
    unsigned long product = 1;
    for (std::size_t i = 0; i < primes.size(); ++i) {
      if (product > ~0UL / primes[i]) {
        result.push_back({product, std::span(primes).subspan(first, i - first)});
        first = i;
        product = 1;
      }
      product *= primes[i];
    }
    result.push_back({product, std::span(primes).subspan(first)});
    return result;
  }());
  return runs;
}

}  // namespace

TrialDivision trialDivide(const mpz_class& n) {
  if (n < 2) return TrialDivision::composite;
  if (mpz_even_p(n.get_mpz_t())) return n == 2 ? TrialDivision::prime : TrialDivision::composite;
  for (const PrimeRun& run : primeRuns()) {
    const unsigned long residue = mpz_fdiv_ui(n.get_mpz_t(), run.product);
    for (const std::uint32_t p : run.primes) {
      if (residue % p == 0) return n == p ? TrialDivision::prime : TrialDivision::composite;
    }
  }
  // No factor below 1000 and below 1000^2: prime.
  if (n < 1000 * 1000) return TrialDivision::prime;
  return TrialDivision::undecided;
}

}  // namespace engine
