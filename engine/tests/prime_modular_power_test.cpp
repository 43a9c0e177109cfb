// The exponentiation of the probable-prime tests, by either library and by the stoppable loop,
// against one mpz_powm, on sizes on both sides of where the choice between them changes.

#include <gtest/gtest.h>

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "prime/gmp_power.h"
#include "prime/modular_power.h"
#include "prime/openssl_power.h"
#include "prime_test_sources.h"

namespace engine::testing {
namespace {

mpz_class oddNumberOf(std::size_t bits, RandomSource& random) {
  mpz_class n = randomBits(random, bits);
  mpz_setbit(n.get_mpz_t(), bits - 1);
  mpz_setbit(n.get_mpz_t(), 0);
  return n;
}

mpz_class expected(const mpz_class& base, const mpz_class& exponent, const mpz_class& n) {
  mpz_class power;
  mpz_powm(power.get_mpz_t(), base.get_mpz_t(), exponent.get_mpz_t(), n.get_mpz_t());
  return power;
}

// Both sides of each size where the choice of library or of the loop changes, limb boundaries,
// and the smallest moduli.
const std::vector<std::size_t> sizes{2,    3,    63,    64,    65,    1024,
                                     7167, 7168, 11263, 11264, 12287, 12288};

TEST(ModularPower, AgreesWithGmpAroundEveryCrossover) {
  SeededRandomSource seeded(17);
  // A flag that could be raised, so that the stoppable loop runs where it would in a search.
  const StopFlag running{false};
  for (const std::size_t bits : sizes) {
    const mpz_class n = bits == 2 ? mpz_class(3) : oddNumberOf(bits, seeded);
    // A random base with the exponent of the strong test, and the degenerate cases.
    const mpz_class base = randomBelow(seeded, n);
    const std::vector<std::pair<mpz_class, mpz_class>> cases{
        {base, (n - 1) >> 1}, {0, 5}, {1, 5}, {base, 0}, {n - 1, 1}, {n - 1, 2}};
    for (const auto& [b, e] : cases) {
      const mpz_class want = expected(b, e, n);
      const mpz_class wantOfTwo = expected(2, e, n);
      for (const StopFlag* stop : {&running, &neverStop()}) {
        mpz_class got;
        ASSERT_TRUE(powerMod(got, b, e, n, *stop)) << bits;
        EXPECT_EQ(got, want) << bits << " bits, base " << b.get_str(16) << ", exponent "
                             << e.get_str(16);
        if (n > 3) {
          ASSERT_TRUE(powerOfTwoMod(got, e, n, *stop)) << bits;
          EXPECT_EQ(got, wantOfTwo) << bits << " bits, exponent " << e.get_str(16);
        }
      }
    }
  }
}

TEST(ModularPower, EachLibraryAgreesWithGmpOnEitherSideOfTheChoice) {
  SeededRandomSource seeded(23);
  const StopFlag running{false};
  for (const std::size_t bits : {64, 65, 127, 1000, 4097, 11264, 12289}) {
    const mpz_class n = oddNumberOf(bits, seeded);
    const mpz_class base = randomBelow(seeded, n);
    const mpz_class exponent = randomBits(seeded, std::min<std::size_t>(bits, 4000));
    mpz_class got;
    opensslPowerMod(got, base, exponent, n);
    EXPECT_EQ(got, expected(base, exponent, n)) << bits;
    ASSERT_TRUE(opensslPowerOfTwoMod(got, exponent, n, running));
    EXPECT_EQ(got, expected(2, exponent, n)) << bits;
    ASSERT_TRUE(gmpPowerMod(got, base, exponent, n, running));
    EXPECT_EQ(got, expected(base, exponent, n)) << bits;
    ASSERT_TRUE(gmpPowerOfTwoMod(got, exponent, n, running));
    EXPECT_EQ(got, expected(2, exponent, n)) << bits;
  }
}

TEST(ModularPower, OpensslsBaseTwoFormGivesUpAtARaisedFlag) {
  SeededRandomSource seeded(31);
  const StopFlag raisedAlready{true};
  for (const std::size_t bits : {1024, 7168}) {
    const mpz_class n = oddNumberOf(bits, seeded);
    mpz_class got = 7;
    EXPECT_FALSE(opensslPowerOfTwoMod(got, (n - 1) >> 1, n, raisedAlready)) << bits;
    EXPECT_EQ(got, 7) << bits;
  }
}

// Processor time, not the clock: on a busy machine a thread may wait long for a processor, but
// the work that it does after a stop is the same.
std::chrono::nanoseconds processorTimeOf(pthread_t thread) {
  clockid_t clock = 0;
  timespec time{};
  if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &time) != 0) {
    ADD_FAILURE() << "no processor clock for the thread";
  }
  return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

// Runs one exponentiation of the size on the calling thread; with `raiseAfter`, another thread
// raises the stop once the exponentiation has had that much processor time. Returns whether it
// completed and the processor time it used after the stop (all of it without a stop).
std::pair<bool, std::chrono::nanoseconds> exponentiate(
    bool two, const mpz_class& base, const mpz_class& exponent, const mpz_class& n,
    std::optional<std::chrono::milliseconds> raiseAfter) {
  StopFlag stop{false};
  std::atomic<bool> done{false};
  const pthread_t caller = pthread_self();
  std::chrono::nanoseconds raisedAt = processorTimeOf(caller);
  std::thread raiser([&] {
    if (!raiseAfter) return;
    while (!done && processorTimeOf(caller) - raisedAt < *raiseAfter) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    raisedAt = processorTimeOf(caller);
    stop = true;
  });
  mpz_class got;
  const bool complete =
      two ? powerOfTwoMod(got, exponent, n, stop) : powerMod(got, base, exponent, n, stop);
  done = true;
  raiser.join();
  return {complete, processorTimeOf(caller) - raisedAt};
}

TEST(ModularPower, ALargeExponentiationEndsSoonAfterAStop) {
  SeededRandomSource seeded(29);
  // Large enough for the stoppable loop (under a second of one processor's time unstopped).
  const mpz_class n = oddNumberOf(16384, seeded);
  const mpz_class exponent = (n - 1) >> 1;
  const mpz_class base = randomBelow(seeded, n);
  for (const bool two : {true, false}) {
    const auto [completeUnstopped, whole] = exponentiate(two, base, exponent, n, std::nullopt);
    ASSERT_TRUE(completeUnstopped);
    // Raised a little way in, the loop looks at the flag every 256 bits of the 16384-bit
    // exponent: it ends after a small share of the whole work.
    const auto [complete, afterStop] =
        exponentiate(two, base, exponent, n, std::chrono::milliseconds(20));
    EXPECT_FALSE(complete) << (two ? "base 2" : "random base");
    EXPECT_LT(afterStop, whole / 4) << (two ? "base 2" : "random base");
  }
}

}  // namespace
}  // namespace engine::testing
