// What one findprime call should cost on the processors this process may use, from its parts
// timed here one by one on one thread: the tests it must make (the expected number for the size
// and the sieve's bound, each a base-2 strong test of a survivor) shared out among the CPUs, and
// what every call pays once:
//   - the process: starting a program on the engine, loading it and its libraries, and writing
//     the prime file (a 2-bit call, which does nothing else, timed as find_prime_once runs it);
//   - the table of kept small primes, which a fresh process builds alone before the start;
//   - the sieve's start (the residues of one random start modulo every small prime), shared out;
//   - the confirmation of the prime found: the strong Lucas test on one thread while the others
//     take the random-base rounds.
// On a machine that others use too, the threads get less than a processor each: the same base-2
// tests run on all the CPUs at once give the share they get, and the model scaled by it is printed
// beside the first ("loaded"). The scripts/bench summary sets each side-by-side mean against both.
//
//   prime_model BITS FIND_PRIME_ONCE

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "os/processes/processes.h"
#include "prime/interval_sieve.h"
#include "prime/miller_rabin.h"
#include "prime/primality.h"
#include "prime/random_source.h"
#include "prime/search_parameters.h"
#include "prime/small_primes.h"
#include "prime/strong_lucas.h"
#include "prime/trial_division.h"
#include "run_quietly.h"

namespace {

using Clock = std::chrono::steady_clock;

// Mean milliseconds of `run`, repeated until both `least` runs and a quarter of a second.
double meanMilliseconds(int least, const std::function<void()>& run) {
  const auto start = Clock::now();
  int runs = 0;
  while (runs < least || Clock::now() - start < std::chrono::milliseconds(250)) {
    run();
    ++runs;
  }
  const std::chrono::duration<double, std::milli> took = Clock::now() - start;
  return took.count() / runs;
}

// A random odd number of the size with no factor below 1000, as the sieve leaves them: one with a
// small factor would end the Lucas test's search for its parameter at once.
mpz_class oddNumberOf(std::size_t bits) {
  for (;;) {
    mpz_class n = engine::randomBits(engine::systemRandomSource(), bits);
    mpz_setbit(n.get_mpz_t(), bits - 1);
    mpz_setbit(n.get_mpz_t(), 0);
    if (engine::trialDivide(n) == engine::TrialDivision::undecided) return n;
  }
}

// How many times longer a test takes when every CPU runs tests at once than on one thread alone.
double slowdownWithAllAtOnce(std::size_t bits, unsigned cpus, double oneTest) {
  const engine::StopFlag running{false};
  std::atomic<long> tests{0};
  const auto start = Clock::now();
  {
    std::vector<std::jthread> threads;
    for (unsigned i = 0; i < cpus; ++i) {
      threads.emplace_back([&] {
        do {
          (void)engine::millerRabin(oddNumberOf(bits), 2, running);
          ++tests;
        } while (Clock::now() - start < std::chrono::milliseconds(400));
      });
    }
  }
  const std::chrono::duration<double, std::milli> took = Clock::now() - start;
  return took.count() * cpus / static_cast<double>(tests) / oneTest;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: prime_model BITS FIND_PRIME_ONCE\n");
    return 2;
  }
  const auto bits = static_cast<std::size_t>(std::atol(argv[1]));
  if (bits < 64) return 2;
  const std::string findPrimeOnce = argv[2];
  const auto cpus = static_cast<double>(engine::allowedCpus().size());
  const engine::SieveParameters parameters = engine::sieveParametersFor(bits);
  const double tests = engine::expectedTestsFor(bits, parameters.primesBelow);
  const int rounds = engine::millerRabinRoundsAfterLucas(bits);

  const std::string primeFile = "/dev/shm/prime-model-" + std::to_string(::getpid());
  const double process = meanMilliseconds(20, [&] {
    engine::bench::runQuietly({findPrimeOnce, "2", primeFile});
  });
  ::unlink(primeFile.c_str());
  const double table =
      meanMilliseconds(3, [&] { (void)engine::oddPrimesBelow(parameters.keptPrimesBelow); });
  const auto kept = engine::oddPrimesBelow(parameters.keptPrimesBelow);
  engine::IntervalSieve sieve(kept, parameters.windowOdds);
  const double start = meanMilliseconds(
      1, [&] { sieve.restart(oddNumberOf(bits), parameters.primesBelow, engine::neverStop()); });
  // A flag that could be raised, as in a search, so that each test takes the way it takes there.
  const engine::StopFlag running{false};
  // The largest sizes take seconds a test: fewer repetitions there.
  const int least = bits >= 16384 ? 1 : 8;
  const double test =
      meanMilliseconds(least, [&] { (void)engine::millerRabin(oddNumberOf(bits), 2, running); });
  const double lucas = meanMilliseconds(
      (least + 1) / 2, [&] { (void)engine::strongLucas(oddNumberOf(bits), running); });
  const double round = meanMilliseconds((least + 1) / 2, [&] {
    (void)engine::millerRabinRandomBases(oddNumberOf(bits), 1, engine::systemRandomSource(),
                                         running);
  });
  const double confirmation =
      cpus < 2 ? lucas + rounds * round : std::max(lucas, std::ceil(rounds / (cpus - 1)) * round);
  const double model = process + table + start / cpus + tests * test / cpus + confirmation;
  const double slowdown = slowdownWithAllAtOnce(bits, static_cast<unsigned>(cpus), test);
  std::printf(
      "%zu bits on %.0f CPUs: model %.1f ms = process %.1f + table %.1f + start %.1f / %.0f + "
      "%.1f tests x %.3f ms / %.0f + confirmation %.1f (Lucas %.1f, %d rounds of %.2f); "
      "loaded %.1f ms (tests on all CPUs at once %.2fx as long)\n",
      bits, cpus, model, process, table, start, cpus, tests, test, cpus, confirmation, lucas,
      rounds, round, process + table + (model - process - table) * slowdown, slowdown);
  return 0;
}
