// The prime search inside the engine: sizes, repeatability, a failing random source, the sieve.

#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <cmath>
#include <set>
#include <vector>

#include "os/processes/processes.h"
#include "prime/interval_sieve.h"
#include "prime/prime_search.h"
#include "prime/search_parameters.h"
#include "prime/small_primes.h"
#include "prime_test_sources.h"

namespace engine::testing {
namespace {

std::size_t bitsOf(const mpz_class& n) {
  return mpz_sizeinbase(n.get_mpz_t(), 2);
}

TEST(PrimeSearch, FindsPrimesOfExactlyTheRequestedSize) {
  std::vector<std::size_t> sizes;
  for (std::size_t bits = 2; bits <= 80; ++bits) sizes.push_back(bits);
  for (std::size_t bits : {95, 96, 97, 127, 128, 129, 255, 256, 257, 511, 512, 513, 600}) {
    sizes.push_back(bits);
  }
  SeededRandomSource seeded(5);
  for (const std::size_t bits : sizes) {
    const mpz_class prime = findRandomPrime(bits, seeded, 3);
    EXPECT_EQ(bitsOf(prime), bits) << prime.get_str();
    EXPECT_NE(mpz_probab_prime_p(prime.get_mpz_t(), 40), 0) << bits << ": " << prime.get_str();
  }
}

TEST(PrimeSearch, TheSmallestSizesGiveEachOfTheirPrimes) {
  const std::vector<std::pair<std::size_t, std::set<unsigned long>>> sizes{
      {2, {2, 3}}, {3, {5, 7}}, {4, {11, 13}}, {5, {17, 19, 23, 29, 31}}};
  for (const auto& [bits, primes] : sizes) {
    std::set<unsigned long> seen;
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
      SeededRandomSource seeded(seed);
      seen.insert(findRandomPrime(bits, seeded, 1).get_ui());
    }
    EXPECT_EQ(seen, primes) << bits << " bits";
  }
}

TEST(PrimeSearch, TheSameSeedGivesTheSamePrime) {
  for (const std::size_t bits : {64, 300, 1024}) {
    SeededRandomSource first(42);
    SeededRandomSource again(42);
    SeededRandomSource other(43);
    const mpz_class prime = findRandomPrime(bits, first, 1);
    EXPECT_EQ(findRandomPrime(bits, again, 1), prime) << bits;
    EXPECT_NE(findRandomPrime(bits, other, 1), prime) << bits;
  }
}

TEST(PrimeSearch, AFailingRandomSourceEndsTheSearch) {
  // Dry from the start, after the first start, and in the middle of the confirming rounds.
  for (const std::size_t bytes : {0, 64, 200}) {
    for (const unsigned threads : {1U, 4U}) {
      FailingRandomSource failing(bytes);
      EXPECT_THROW(findRandomPrime(512, failing, threads), RandomSourceFailure)
          << bytes << " bytes, " << threads << " threads";
    }
  }
  FailingRandomSource failing;
  EXPECT_THROW(findRandomPrime(2, failing, 1), RandomSourceFailure);
}

TEST(PrimeSearch, ReportsEveryTestAndStopsWhenAsked) {
  // One search, so that the same seed makes the same tests: the reports grow to the number of
  // tests made, and a search stopped at a report returns nothing.
  const std::size_t bits = 3072;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
  const SearchProgress everyMillisecond{[&](std::uint64_t tested, std::uint64_t expected) {
                                          reports.emplace_back(tested, expected);
                                          return false;
                                        },
                                        std::chrono::milliseconds(1)};
  SeededRandomSource seeded(8);
  const auto prime = findRandomPrime(bits, seeded, 1, &everyMillisecond);
  ASSERT_TRUE(prime);
  ASSERT_GE(reports.size(), 3U);
  const auto expected = static_cast<std::uint64_t>(
      std::llround(expectedTestsFor(bits, sieveParametersFor(bits).primesBelow)));
  for (std::size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].second, expected) << i;
    if (i > 0) {
      EXPECT_GE(reports[i].first, reports[i - 1].first) << i;
    }
  }
  EXPECT_GT(reports.back().first, reports.front().first);

  std::size_t reportsAfterStop = 0;
  const SearchProgress stopAtOnce{[&](std::uint64_t, std::uint64_t) {
                                    ++reportsAfterStop;
                                    return true;
                                  },
                                  std::chrono::milliseconds(1)};
  SeededRandomSource again(8);
  EXPECT_FALSE(findRandomPrime(bits, again, 2, &stopAtOnce));
  EXPECT_EQ(reportsAfterStop, 1U);
}

TEST(PrimeSearch, ExpectsTestsAsTheDensityOfPrimesAfterTheSieve) {
  // 2048 bits, odd primes below 2^21: 709.8 odd numbers per prime, 7.7% of them survive.
  EXPECT_NEAR(expectedTestsFor(2048, 1 << 21), 54.8, 0.5);
  // Twice the size, twice the tests; a bound squared, half of them.
  EXPECT_NEAR(expectedTestsFor(4096, 1 << 21), 2 * expectedTestsFor(2048, 1 << 21), 1e-9);
  EXPECT_NEAR(expectedTestsFor(2048, 1ULL << 42), expectedTestsFor(2048, 1 << 21) / 2, 1e-9);
}

TEST(IntervalSieve, StrikesExactlyTheMultiplesOfItsPrimes) {
  const std::vector<std::uint32_t> kept = oddPrimesBelow(1000);
  const std::uint32_t window = 256;
  IntervalSieve sieve(kept, window);
  const mpz_class start = (mpz_class(1) << 200) + 1;
  // Primes up to 100000 strike the first window, those below 1000 every window.
  ASSERT_TRUE(sieve.restart(start, 100000, neverStop()));
  const auto smallestFactorBelow = [&](const mpz_class& n, std::uint32_t limit) {
    for (std::uint32_t p = 3; p < limit; p += 2) {
      if (mpz_divisible_ui_p(n.get_mpz_t(), p) != 0) return true;
    }
    return false;
  };
  std::uint64_t expected = 0;
  for (int survivors = 0; survivors < 150; ++survivors) {
    const std::uint64_t i = sieve.nextSurvivor();
    for (; expected < i; ++expected) {
      const mpz_class skipped = start + 2 * mpz_class(static_cast<unsigned long>(expected));
      EXPECT_TRUE(smallestFactorBelow(skipped, expected < window ? 100000 : 1000)) << expected;
    }
    const mpz_class survivor = start + 2 * mpz_class(static_cast<unsigned long>(i));
    EXPECT_FALSE(smallestFactorBelow(survivor, i < window ? 100000 : 1000)) << i;
    expected = i + 1;
  }
  EXPECT_GT(expected, 2 * window) << "the survivors should reach the third window";
}

TEST(IntervalSieve, AStartInPartsOnSeveralWindowsLeavesTheSameSurvivors) {
  // Several parts of kept primes and of wide primes, done out of order into three first windows,
  // as three threads would, against the start by one thread (checked above).
  const std::vector<std::uint32_t> kept = oddPrimesBelow(200000);
  const std::uint64_t wideBelow = 200000 + (std::uint64_t{1} << 24) + 5;
  const std::uint32_t window = 1024;
  const mpz_class start = (mpz_class(1) << 300) + 12345;
  IntervalSieve whole(kept, window);
  ASSERT_TRUE(whole.restart(start, wideBelow, neverStop()));
  IntervalSieve inParts(kept, window);
  const std::size_t parts = inParts.startParts(wideBelow);
  ASSERT_GE(parts, 6U);
  std::vector<std::vector<std::uint64_t>> firstWindows(
      3, std::vector<std::uint64_t>(inParts.firstWindowWords(), 0));
  for (std::size_t part = parts; part-- > 0;) {
    ASSERT_TRUE(inParts.startPart(start, wideBelow, part, firstWindows[part % 3], neverStop()));
  }
  inParts.finishStart(firstWindows);
  for (int survivor = 0; survivor < 400; ++survivor) {
    ASSERT_EQ(inParts.nextSurvivor(), whole.nextSurvivor()) << survivor;
  }
}

// The odd primes in [from, to) by trial division, independent of the engine's sieve.
std::vector<std::uint32_t> oddPrimesByTrialDivision(std::uint32_t from, std::uint32_t to) {
  std::vector<std::uint32_t> primes;
  for (std::uint32_t n = std::max(from, 3U) | 1; n < to; n += 2) {
    bool prime = true;
    for (std::uint32_t d = 3; d * d <= n && prime; d += 2) prime = n % d != 0;
    if (prime) primes.push_back(n);
  }
  return primes;
}

TEST(SmallPrimes, SegmentsAgreeWithTrialDivision) {
  // Ranges that start and end on and beside the small primes, segment ends and squares.
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges{{0, 4},
                                                                    {1, 16},
                                                                    {2, 3},
                                                                    {3, 14},
                                                                    {11, 17},
                                                                    {13, 200000},
                                                                    {1000, 3000000},
                                                                    {65535, 65539},
                                                                    {65536, 131073},
                                                                    {2999999, 3000000},
                                                                    {4000037, 4000037 + 65536 * 3}};
  for (const auto& [from, to] : ranges) {
    std::vector<std::uint32_t> segmented;
    ASSERT_TRUE(forEachPrimeBetween(
        from, to,
        [&](std::span<const std::uint32_t> run) {
          segmented.insert(segmented.end(), run.begin(), run.end());
        },
        neverStop()));
    EXPECT_EQ(segmented, oddPrimesByTrialDivision(from, to)) << from << " to " << to;
  }
  EXPECT_EQ(oddPrimesBelow(3000000), oddPrimesByTrialDivision(0, 3000000));
  EXPECT_TRUE(oddPrimesBelow(3).empty());
  EXPECT_EQ(oddPrimesBelow(4), std::vector<std::uint32_t>{3});
}

TEST(SearchThreads, FollowTheAffinityMask) {
  cpu_set_t original;
  ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
  std::vector<int> inMask;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &original)) inMask.push_back(cpu);
  }
  EXPECT_EQ(allowedCpus(), inMask);
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(inMask.back(), &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(allowedCpus(), std::vector<int>{inMask.back()});
  ASSERT_EQ(sched_setaffinity(0, sizeof original, &original), 0);
}

}  // namespace
}  // namespace engine::testing
