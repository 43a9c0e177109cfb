// Prime generation through the entry point, against openssl's own generator timed in the same run
// on the same processors. Generation time is random and heavy-tailed: compare medians of many
// runs. prime_huge is long (minutes) and is run only when asked for by name.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "encryptdecrypt.h"
#include "os/processes/processes.h"
#include "prime/gmp_power.h"
#include "prime/interval_sieve.h"
#include "prime/openssl_power.h"
#include "prime/primality.h"
#include "prime/random_source.h"
#include "prime/search_parameters.h"
#include "prime/small_primes.h"
#include "run_quietly.h"

namespace {

// The prime file goes to a memory file system where there is one: openssl only prints its prime,
// so the disk's flush of the file (a few milliseconds) is left out of the comparison.
std::filesystem::path primeFolder() {
  std::error_code error;
  if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

void findPrime(benchmark::State& state) {
  const auto bits = static_cast<int16_t>(state.range(0));
  const std::filesystem::path path =
      primeFolder() / ("engine-bench-prime-" + std::to_string(::getpid()) + ".txt");
  for (auto _ : state) {
    if (findprime(bits, path.c_str()) != ENCRYPTDECRYPT_OK) {
      state.SkipWithError("findprime failed");
      break;
    }
  }
  std::filesystem::remove(path);
}

void opensslPrime(benchmark::State& state) {
  const std::string bits = std::to_string(state.range(0));
  for (auto _ : state) {
    if (!engine::bench::runQuietly({"openssl", "prime", "-generate", "-bits", bits})) {
      state.SkipWithError("openssl prime -generate failed");
      break;
    }
  }
}

// One generation per repetition, so that the median is taken over single generations.
void medianOf(benchmark::internal::Benchmark* benchmark, int bits, int runs) {
  benchmark->Arg(bits)
      ->Iterations(1)
      ->Repetitions(runs)
      ->ReportAggregatesOnly(true)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
}

// One exponentiation of the strong test (the exponent is (n - 1) / 2 for a random odd n of the
// size), by each library and way: the figures behind the crossover sizes of modular_power.cpp and
// behind the loop of gmp_power.cpp ("gmp" rows: one mpz_powm; "stoppable" rows: the loop).
enum class Power { openssl, opensslWord, gmp, gmpWord, gmpLoop, gmpLoopWord };

void exponentiation(benchmark::State& state, Power way) {
  const auto bits = static_cast<std::size_t>(state.range(0));
  mpz_class n = engine::randomBits(engine::systemRandomSource(), bits);
  mpz_setbit(n.get_mpz_t(), bits - 1);
  mpz_setbit(n.get_mpz_t(), 0);
  const mpz_class exponent = (n - 1) >> 1;
  const mpz_class base = engine::randomBelow(engine::systemRandomSource(), n);
  const mpz_class two = 2;
  const engine::StopFlag running{false};
  mpz_class result;
  for (auto _ : state) {
    switch (way) {
      case Power::openssl:
        engine::opensslPowerMod(result, base, exponent, n);
        break;
      case Power::opensslWord:
        engine::opensslPowerOfTwoMod(result, exponent, n, running);
        break;
      case Power::gmp:
        mpz_powm(result.get_mpz_t(), base.get_mpz_t(), exponent.get_mpz_t(), n.get_mpz_t());
        break;
      case Power::gmpWord:
        mpz_powm(result.get_mpz_t(), two.get_mpz_t(), exponent.get_mpz_t(), n.get_mpz_t());
        break;
      case Power::gmpLoop:
        engine::gmpPowerMod(result, base, exponent, n, running);
        break;
      case Power::gmpLoopWord:
        engine::gmpPowerOfTwoMod(result, exponent, n, running);
        break;
    }
    benchmark::DoNotOptimize(result.get_mpz_t());
  }
}

void powerSizes(benchmark::internal::Benchmark* benchmark) {
  for (const int bits : {1024, 2048, 3072, 4096, 6144, 7168, 8192, 10240, 11264, 12288, 16384}) {
    benchmark->Arg(bits);
  }
  benchmark->Unit(benchmark::kMillisecond);
}

void largePowerSizes(benchmark::internal::Benchmark* benchmark) {
  for (const int bits : {17000, 24576, 32767}) benchmark->Arg(bits);
  benchmark->Unit(benchmark::kMillisecond)->Iterations(2);
}

BENCHMARK_CAPTURE(exponentiation, openssl, Power::openssl)
    ->Name("prime_power_openssl")
    ->Apply(powerSizes);
BENCHMARK_CAPTURE(exponentiation, openssl_word, Power::opensslWord)
    ->Name("prime_power_openssl_two")
    ->Apply(powerSizes);
BENCHMARK_CAPTURE(exponentiation, gmp, Power::gmp)->Name("prime_power_gmp")->Apply(powerSizes);
BENCHMARK_CAPTURE(exponentiation, gmp_word, Power::gmpWord)
    ->Name("prime_power_gmp_two")
    ->Apply(powerSizes);
BENCHMARK_CAPTURE(exponentiation, gmp_large, Power::gmp)
    ->Name("prime_power_gmp")
    ->Apply(largePowerSizes);
BENCHMARK_CAPTURE(exponentiation, gmp_word_large, Power::gmpWord)
    ->Name("prime_power_gmp_two")
    ->Apply(largePowerSizes);
BENCHMARK_CAPTURE(exponentiation, gmp_loop, Power::gmpLoop)
    ->Name("prime_power_gmp_stoppable")
    ->Apply(largePowerSizes);
BENCHMARK_CAPTURE(exponentiation, gmp_loop_word, Power::gmpLoopWord)
    ->Name("prime_power_gmp_stoppable_two")
    ->Apply(largePowerSizes);

// The small-prime table that a 4096-bit search keeps, and a stretch of the primes below 2^32 that
// a 32767-bit sieve start goes through (a sixteenth of them: 2^28 to 2^32 in steps).
void smallPrimeTable(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::oddPrimesBelow(1U << 24).data());
}
void widePrimes(benchmark::State& state) {
  std::uint64_t count = 0;
  for (auto _ : state) {
    engine::forEachPrimeBetween(
        1U << 28, (1ULL << 28) + (1ULL << 28),
        [&](std::span<const std::uint32_t> run) { count += run.size(); }, engine::neverStop());
  }
  benchmark::DoNotOptimize(count);
}
BENCHMARK(smallPrimeTable)->Name("prime_small_primes_table")->Unit(benchmark::kMillisecond);
BENCHMARK(widePrimes)->Name("prime_small_primes_wide")->Unit(benchmark::kMillisecond);

// calcdfrome's check of p and q, on two Mersenne primes of about the size given (the tests take no
// advantage of their form): on one thread, and shared out among every processor allowed.
void checkPair(benchmark::State& state, bool allProcessors) {
  const std::array<std::array<unsigned long, 2>, 4> exponents{
      {{1279, 2203}, {4253, 4423}, {9689, 9941}, {19937, 21701}}};
  const auto& pair = exponents[static_cast<std::size_t>(state.range(0))];
  const std::array<mpz_class, 2> primes{(mpz_class(1) << pair[0]) - 1,
                                        (mpz_class(1) << pair[1]) - 1};
  const unsigned threads = allProcessors ? static_cast<unsigned>(engine::allowedCpus().size()) : 1;
  for (auto _ : state) {
    if (!engine::areProbablePrimes(primes, engine::systemRandomSource(), threads)) {
      state.SkipWithError("a Mersenne prime was refused");
      break;
    }
  }
  state.SetLabel(std::to_string(pair[0]) + " and " + std::to_string(pair[1]) + " bits");
}
BENCHMARK_CAPTURE(checkPair, one_thread, false)
    ->Name("prime_check_pair_one_thread")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(checkPair, all_threads, true)
    ->Name("prime_check_pair_all_threads")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);

// One sieve start of a search for a prime of this size among 2 searches: the residues of a random
// start modulo every small prime, the fixed cost of each search besides its tests.
void sieveStart(benchmark::State& state) {
  const auto bits = static_cast<std::size_t>(state.range(0));
  const engine::SieveParameters parameters = engine::sieveParametersFor(bits);
  const auto primes = engine::sharedOddPrimesBelow(parameters.keptPrimesBelow);
  engine::IntervalSieve sieve(*primes, parameters.windowOdds);
  mpz_class start = engine::randomBits(engine::systemRandomSource(), bits);
  mpz_setbit(start.get_mpz_t(), bits - 1);
  mpz_setbit(start.get_mpz_t(), 0);
  for (auto _ : state) sieve.restart(start, parameters.primesBelow, engine::neverStop());
}
BENCHMARK(sieveStart)
    ->Name("prime_sieve_start")
    ->Arg(2048)
    ->Arg(4096)
    ->Arg(8192)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(sieveStart)
    ->Name("prime_sieve_start")
    ->Arg(32767)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// How long findprimeprogress takes to return after its callback asks it to stop: after 1.5 s
// (within the sieve start of the largest sizes) or once `range(1)` candidates have been tested.
struct StopRequest {
  std::uint64_t afterTests;
  std::chrono::steady_clock::time_point start;
  std::optional<std::chrono::steady_clock::time_point> askedAt;
};

int ENCRYPTDECRYPT_CALL askToStop(void* context, std::uint64_t tested, std::uint64_t) {
  auto& request = *static_cast<StopRequest*>(context);
  const auto now = std::chrono::steady_clock::now();
  const bool stop = request.afterTests > 0 ? tested >= request.afterTests
                                           : now - request.start > std::chrono::milliseconds(1500);
  if (stop && !request.askedAt) request.askedAt = now;
  return stop ? 1 : 0;
}

void stopLatency(benchmark::State& state) {
  const auto bits = static_cast<int16_t>(state.range(0));
  const std::filesystem::path path =
      primeFolder() / ("engine-bench-stop-" + std::to_string(::getpid()) + ".txt");
  for (auto _ : state) {
    StopRequest request{static_cast<std::uint64_t>(state.range(1)),
                        std::chrono::steady_clock::now(), std::nullopt};
    const int16_t result = findprimeprogress(bits, path.c_str(), askToStop, &request);
    const auto end = std::chrono::steady_clock::now();
    if (result != ENCRYPTDECRYPT_STOPPED || !request.askedAt) {
      state.SkipWithError("the search was not stopped");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - *request.askedAt).count());
  }
  std::filesystem::remove(path);
}
BENCHMARK(stopLatency)
    ->Name("prime_stop_latency")
    ->Args({32767, 0})
    ->Args({16384, 2})
    ->Args({8192, 4})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(findPrime)->Name("prime_findprime")->Apply([](auto* b) { medianOf(b, 2048, 61); });
BENCHMARK(opensslPrime)->Name("prime_openssl")->Apply([](auto* b) { medianOf(b, 2048, 61); });
BENCHMARK(findPrime)->Name("prime_findprime")->Apply([](auto* b) { medianOf(b, 4096, 21); });
BENCHMARK(opensslPrime)->Name("prime_openssl")->Apply([](auto* b) { medianOf(b, 4096, 21); });
BENCHMARK(findPrime)->Name("prime_huge_findprime")->Apply([](auto* b) { medianOf(b, 32767, 1); });

}  // namespace
