// engine::isProbablePrime against GMP's mpz_probab_prime_p with 50 rounds ("probably prime" and
// "prime" both count as prime), on samples drawn afresh at each run: random odd numbers of 2 to
// 4096 bits, numbers with few set bits, 2^k plus or minus a little, products of two primes close
// together, Carmichael numbers and squares and cubes of primes, plus every odd number below 2^17.
//
// RSA_PRIMALITY_SAMPLE=N multiplies every drawn sample by N and spreads the work over every
// hardware thread.

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "prime/primality.h"

namespace engine::testing {
namespace {

constexpr unsigned long maxBits = 4096;

class Draw {
 public:
  Draw() : state_(gmp_randinit_default) { state_.seed(std::random_device{}()); }

  unsigned long below(unsigned long bound) {
    return mpz_class(state_.get_z_range(mpz_class(bound))).get_ui();
  }
  // A size from 2 to `largest` bits, spread evenly on a logarithmic scale.
  unsigned long bits(unsigned long largest = maxBits) {
    const double fraction = static_cast<double>(below(1UL << 30)) / (1UL << 30);
    return static_cast<unsigned long>(
        std::lround(2 * std::pow(static_cast<double>(largest) / 2, fraction)));
  }
  // A number below 2^size.
  mpz_class upTo(unsigned long size) { return state_.get_z_bits(size); }
  // A number of exactly `size` bits.
  mpz_class exactly(unsigned long size) {
    mpz_class n = upTo(size);
    mpz_setbit(n.get_mpz_t(), size - 1);
    return n;
  }
  mpz_class odd(unsigned long size) {
    mpz_class n = exactly(size);
    mpz_setbit(n.get_mpz_t(), 0);
    return n;
  }

 private:
  gmp_randclass state_;
};

mpz_class nextPrime(const mpz_class& from) {
  mpz_class prime;
  mpz_nextprime(prime.get_mpz_t(), from.get_mpz_t());
  return prime;
}

bool gmpSaysPrime(const mpz_class& n) {
  return mpz_probab_prime_p(n.get_mpz_t(), 50) != 0;
}

// One family of numbers: `count` of them drawn by `make` (none in the fast run when
// `sampleOnly`: they take seconds each).
struct Family {
  const char* name;
  int count;
  std::function<mpz_class(Draw&)> make;
  bool sampleOnly = false;
};

const std::vector<Family>& families() {
  static const std::vector<Family> all = {
      {"random odd", 3000, [](Draw& draw) { return draw.odd(draw.bits()); }},
      // Primes as well, so that both answers are exercised at every size; those above 1024 bits
      // take seconds to find and to prove, so only the sample draws them.
      {"primes", 60, [](Draw& draw) { return nextPrime(draw.exactly(draw.bits(1024))); }},
      {"large primes", 1,
       [](Draw& draw) { return nextPrime(draw.exactly(1025 + draw.below(maxBits - 1024 - 32))); },
       true},
      {"few set bits", 600,
       [](Draw& draw) {
         const unsigned long size = draw.bits();
         mpz_class n = 1;
         mpz_setbit(n.get_mpz_t(), size - 1);
         for (unsigned long more = draw.below(4); more > 0; --more) {
           mpz_setbit(n.get_mpz_t(), draw.below(size));
         }
         return n;
       }},
      {"2^k plus or minus a little", 600,
       [](Draw& draw) {
         const unsigned long k = draw.bits(maxBits - 1);
         const mpz_class little = 2 * draw.below(500) + 1;
         mpz_class power = 1;
         power <<= k;
         const bool below = draw.below(2) == 0 && power > little;
         return below ? mpz_class(power - little) : mpz_class(power + little);
       }},
      {"products of two primes close together", 200,
       [](Draw& draw) {
         const mpz_class p = nextPrime(draw.exactly(std::max(2UL, draw.bits(maxBits / 4))));
         const mpz_class q = nextPrime(p + draw.below(64));
         return mpz_class(p * q);
       }},
      // p(2p-1) with both prime: the commonest shape of a base-2 Fermat pseudoprime.
      {"p(2p-1)", 100,
       [](Draw& draw) {
         const unsigned long size = std::max(3UL, draw.bits(64));
         for (;;) {
           const mpz_class p = nextPrime(draw.upTo(size));
           const mpz_class q = 2 * p - 1;
           if (gmpSaysPrime(q)) return mpz_class(p * q);
         }
       }},
      // Chernick's (6k+1)(12k+1)(18k+1), a Carmichael number when all three factors are prime.
      {"Carmichael numbers", 60,
       [](Draw& draw) {
         const unsigned long size = std::max(3UL, draw.bits(32));
         for (;;) {
           const mpz_class k = draw.upTo(size) + 1;
           const mpz_class a = 6 * k + 1, b = 12 * k + 1, c = 18 * k + 1;
           if (gmpSaysPrime(a) && gmpSaysPrime(b) && gmpSaysPrime(c)) return mpz_class(a * b * c);
         }
       }},
      {"squares and cubes of primes", 100,
       [](Draw& draw) {
         const mpz_class p = nextPrime(draw.exactly(std::max(2UL, draw.bits(1024))));
         return draw.below(2) == 0 ? mpz_class(p * p) : mpz_class(p * p * p);
       }},
  };
  return all;
}

// Numbers known to fool single tests: strong pseudoprimes to base 2 (squares of the Wieferich
// primes among them) and to several bases at once, and the Mersenne primes up to 3217 bits with
// their neighbours 2^p + 1.
std::vector<mpz_class> knownHardNumbers() {
  std::vector<mpz_class> numbers;
  for (const char* text :
       {"1194649", "12327121", "3215031751", "2152302898747", "3474749660383", "341550071728321",
        "3825123056546413051", "318665857834031151167461", "3317044064679887385961981"}) {
    numbers.emplace_back(text);
  }
  for (const unsigned long exponent :
       {2, 3, 5, 7, 13, 17, 19, 31, 61, 89, 107, 127, 521, 607, 1279, 2203, 2281, 3217}) {
    mpz_class mersenne = 1;
    mersenne <<= exponent;
    numbers.emplace_back(mersenne - 1);
    numbers.emplace_back(mersenne + 1);
  }
  return numbers;
}

struct Tally {
  long checked = 0, primes = 0;
  std::vector<std::string> mismatches;

  void check(const mpz_class& n) {
    if (mpz_even_p(n.get_mpz_t()) != 0 && n != 2) return;
    const bool expected = gmpSaysPrime(n);
    ++checked;
    primes += expected ? 1 : 0;
    if (isProbablePrime(n) != expected) {
      mismatches.push_back(n.get_str() + (expected ? " is prime" : " is composite"));
    }
  }
  void add(const Tally& other) {
    checked += other.checked;
    primes += other.primes;
    mismatches.insert(mismatches.end(), other.mismatches.begin(), other.mismatches.end());
  }
};

void expectNoMismatch(const Tally& tally) {
  EXPECT_GT(tally.checked, 0);
  for (std::size_t i = 0; i < std::min<std::size_t>(tally.mismatches.size(), 20); ++i) {
    ADD_FAILURE() << "the engine disagrees with GMP: " << tally.mismatches[i];
  }
}

TEST(PrimalityCrossCheck, EveryOddNumberBelow2To17) {
  Tally tally;
  tally.check(2);
  for (unsigned long n = 1; n < (1UL << 17); n += 2) tally.check(n);
  EXPECT_EQ(tally.primes, 12251);  // pi(2^17)
  expectNoMismatch(tally);
}

TEST(PrimalityCrossCheck, KnownHardNumbers) {
  Tally tally;
  for (const mpz_class& n : knownHardNumbers()) tally.check(n);
  expectNoMismatch(tally);
}

class PrimalityCrossCheckFamily : public ::testing::TestWithParam<std::size_t> {};

TEST_P(PrimalityCrossCheckFamily, AgreesWithGmp) {
  const Family& family = families()[GetParam()];
  Draw draw;
  Tally tally;
  for (int i = 0; i < family.count; ++i) tally.check(family.make(draw));
  expectNoMismatch(tally);
}

std::vector<std::size_t> fastRunFamilies() {
  std::vector<std::size_t> indices;
  for (std::size_t f = 0; f < families().size(); ++f) {
    if (!families()[f].sampleOnly) indices.push_back(f);
  }
  return indices;
}

INSTANTIATE_TEST_SUITE_P(Families, PrimalityCrossCheckFamily,
                         ::testing::ValuesIn(fastRunFamilies()));

TEST(PrimalityCrossCheckSample, EveryFamilyManyTimes) {
  const char* requested = std::getenv("RSA_PRIMALITY_SAMPLE");
  if (requested == nullptr) GTEST_SKIP() << "set RSA_PRIMALITY_SAMPLE=N to draw N times as many";
  const int scale = std::atoi(requested);
  ASSERT_GT(scale, 0);

  // Work items: (family, how many), cut small so that the threads stay busy to the end.
  std::vector<std::pair<std::size_t, int>> items;
  for (std::size_t f = 0; f < families().size(); ++f) {
    for (int left = families()[f].count * scale; left > 0; left -= 50) {
      items.emplace_back(f, std::min(left, 50));
    }
  }
  std::vector<Tally> byFamily(families().size());
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  const auto started = std::chrono::steady_clock::now();
  const auto work = [&] {
    Draw draw;
    for (std::size_t i = next++; i < items.size(); i = next++) {
      Tally tally;
      for (int j = 0; j < items[i].second; ++j) tally.check(families()[items[i].first].make(draw));
      const std::lock_guard lock(mutex);
      byFamily[items[i].first].add(tally);
    }
  };
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) {
    threads.emplace_back(work);
  }
  for (std::thread& thread : threads) thread.join();
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);
  Tally total;
  for (std::size_t f = 0; f < families().size(); ++f) {
    std::cout << families()[f].name << ": " << byFamily[f].checked << " numbers, "
              << byFamily[f].primes << " prime, " << byFamily[f].mismatches.size()
              << " mismatches\n";
    total.add(byFamily[f]);
  }
  std::cout << "in all " << total.checked << " numbers, " << total.mismatches.size()
            << " mismatches, " << seconds.count() << " s\n";
  expectNoMismatch(total);
}

}  // namespace
}  // namespace engine::testing
