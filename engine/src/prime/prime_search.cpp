#include "prime/prime_search.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "prime/interval_sieve.h"
#include "prime/miller_rabin.h"
#include "prime/parallel_tasks.h"
#include "prime/primality.h"
#include "prime/search_parameters.h"
#include "prime/small_primes.h"
#include "prime/stop_flag.h"
#include "prime/strong_lucas.h"

namespace engine {
namespace {

// The search's sieve, shared by its threads: one random odd start of exactly `bits` bits, struck
// by every thread at once, and then its survivors upwards, each taken by one thread; a fresh start
// when the interval runs past the largest number of that size.
class SharedSieve {
 public:
  SharedSieve(std::size_t bits, const SieveParameters& parameters,
              std::span<const std::uint32_t> primes, RandomSource& random, unsigned threads)
      : bits_(bits),
        widePrimesBelow_(parameters.primesBelow),
        sieve_(primes, parameters.windowOdds),
        random_(random),
        firstWindows_(threads) {}

  // Once every thread has returned from the search.
  bool started() const { return started_; }

  // Draws the start that the threads then strike with helpStart().
  void prepareStart() {
    start_ = randomStart();
    nextPart_ = 0;
    partsDone_ = 0;
    for (auto& window : firstWindows_) window.assign(sieve_.firstWindowWords(), 0);
  }

  // Thread `lane`'s share of the start: parts that no other thread has taken; then it waits for
  // the parts that others have taken, or for `stop`. The thread that does the last part joins
  // the first windows.
  void helpStart(unsigned lane, const StopFlag& stop) {
    const std::size_t parts = sieve_.startParts(widePrimesBelow_);
    for (std::size_t part = nextPart_++; part < parts; part = nextPart_++) {
      if (!sieve_.startPart(start_, widePrimesBelow_, part, firstWindows_[lane], stop)) return;
      if (++partsDone_ == parts) {
        sieve_.finishStart(firstWindows_);
        const std::lock_guard lock(mutex_);
        started_ = true;
        startDone_.notify_all();
      }
    }
    std::unique_lock lock(mutex_);
    // A stop raises no notice here: it is looked at now and then.
    while (!started_ && !raised(stop)) startDone_.wait_for(lock, std::chrono::milliseconds(2));
  }

  // The next survivor that passes the base-2 strong test; nullopt when stopped. Every candidate
  // that the test decides counts in `tested`.
  std::optional<mpz_class> next(const StopFlag& stop, std::atomic<std::uint64_t>& tested) {
    for (;;) {
      if (raised(stop)) return std::nullopt;
      std::optional<mpz_class> candidate = nextSurvivor(stop);
      if (!candidate) return std::nullopt;
      const TestResult result = millerRabin(*candidate, 2, stop);
      if (result == TestResult::stopped) return std::nullopt;
      tested.fetch_add(1, std::memory_order_relaxed);
      if (result == TestResult::probablePrime) return candidate;
    }
  }

 private:
  mpz_class randomStart() {
    mpz_class start = randomBits(random_, bits_);
    mpz_setbit(start.get_mpz_t(), bits_ - 1);
    mpz_setbit(start.get_mpz_t(), 0);
    return start;
  }

  // Past the largest number of the size, the thread that gets there starts over on its own: the
  // interval is many times longer than a search needs, so that only the smallest sizes come here.
  std::optional<mpz_class> nextSurvivor(const StopFlag& stop) {
    const std::lock_guard lock(mutex_);
    for (;;) {
      if (!started_) return std::nullopt;
      const std::uint64_t i = sieve_.nextSurvivor();
      mpz_import(steps_.get_mpz_t(), 1, -1, sizeof i, 0, 0, &i);
      mpz_class candidate = start_ + 2 * steps_;
      if (mpz_sizeinbase(candidate.get_mpz_t(), 2) <= bits_) return candidate;
      start_ = randomStart();
      started_ = sieve_.restart(start_, widePrimesBelow_, stop);
    }
  }

  std::size_t bits_;
  std::uint64_t widePrimesBelow_;
  IntervalSieve sieve_;
  RandomSource& random_;
  std::vector<std::vector<std::uint64_t>> firstWindows_;
  std::atomic<std::size_t> nextPart_{0};
  std::atomic<std::size_t> partsDone_{0};
  std::mutex mutex_;
  std::condition_variable startDone_;
  mpz_class start_;
  mpz_class steps_;
  bool started_ = false;
};

// One search by all threads: the first candidate found, and its confirmation, which the rest of
// Baillie-PSW (a square check and the strong Lucas test) and the random-base rounds make up.
// Threads take these tests one at a time, so they run side by side.
class SearchRound {
 public:
  SearchRound(std::size_t bits, RandomSource& random)
      : random_(random), confirmationTests_(1 + millerRabinRoundsAfterLucas(bits)) {}

  StopFlag& found() { return found_; }

  void offer(mpz_class candidate) {
    const std::lock_guard lock(mutex_);
    if (!candidate_) candidate_ = std::make_shared<const mpz_class>(std::move(candidate));
    found_ = true;
  }

  void failWith(FirstError& errors) {
    errors.capture();
    cancel();
  }

  // Ends the round with no prime: the searches and the confirming tests give up.
  void cancel() {
    rejected_ = true;
    found_ = true;
  }

  void helpConfirm() {
    std::shared_ptr<const mpz_class> candidate;
    {
      const std::lock_guard lock(mutex_);
      candidate = candidate_;
    }
    if (!candidate) return;
    for (int test = nextTest_++; test < confirmationTests_ && !raised(rejected_);
         test = nextTest_++) {
      const TestResult result = test == 0
                                    ? restOfBailliePsw(*candidate)
                                    : millerRabinRandomBases(*candidate, 1, random_, rejected_);
      if (result == TestResult::composite) rejected_ = true;
    }
  }

  // The confirmed prime, once every thread is done with this round.
  std::optional<mpz_class> prime() const {
    if (!candidate_ || raised(rejected_)) return std::nullopt;
    return *candidate_;
  }

 private:
  TestResult restOfBailliePsw(const mpz_class& candidate) {
    if (mpz_perfect_square_p(candidate.get_mpz_t()) != 0) return TestResult::composite;
    return strongLucas(candidate, rejected_);
  }

  RandomSource& random_;
  const int confirmationTests_;
  StopFlag found_{false};
  StopFlag rejected_{false};
  std::atomic<int> nextTest_{0};
  std::mutex mutex_;
  std::shared_ptr<const mpz_class> candidate_;
};

// The calling thread starts lanes 0 and 1, and lane i's thread starts lanes 2i + 2 and 2i + 3
// before its work and waits for them after it: a thread's start costs the thread that makes it
// about 0.1 ms, and the last of fifteen started by one thread waited 1.5 ms for it. A start that
// fails raises `stop`, so that the lanes already running end, and is kept for the caller.
template <typename Work>
class LaneTree {
 public:
  LaneTree(unsigned count, StopFlag& stop, const Work& work)
      : count_(count), stop_(stop), work_(work) {}

  void run(unsigned lane) {
    const std::vector<std::jthread> children = start(2 * lane + 2);
    work_(lane);
  }

  void rethrowIfAny() { failure_.rethrowIfAny(); }

 private:
  std::vector<std::jthread> start(unsigned first) {
    std::vector<std::jthread> children;
    try {
      children.reserve(2);
      for (unsigned lane = first; lane < first + 2 && lane < count_; ++lane) {
        children.emplace_back([this, lane] { run(lane); });
      }
    } catch (...) {
      failure_.capture();
      stop_ = true;
    }
    return children;
  }

  unsigned count_;
  StopFlag& stop_;
  const Work& work_;
  FirstError failure_;
};

// Runs work(0) ... work(count - 1) at once, each on a thread of its own, while the calling thread
// waits and calls tick() every `every` (never when `every` is zero). The threads are free to move
// among the calling thread's processors: on a busy machine the scheduler moves a thread that
// waits to one that is free, where a bound thread would hold up the whole search. `work` and
// `tick` must not throw; `stop` is raised when a thread cannot be started, so that those already
// running end, and the failure is rethrown here.
template <typename Work, typename Tick>
void runAtOnce(unsigned count, StopFlag& stop, const Work& work, std::chrono::milliseconds every,
               const Tick& tick) {
  LaneTree<Work> lanes(count, stop, work);
  std::mutex mutex;
  std::condition_variable allDone;
  unsigned running = std::min(count, 2U);
  {
    std::vector<std::jthread> firstLanes;
    try {
      firstLanes.reserve(running);
      for (unsigned lane = 0; lane < std::min(count, 2U); ++lane) {
        firstLanes.emplace_back([&, lane] {
          lanes.run(lane);
          const std::lock_guard lock(mutex);
          if (--running == 0) allDone.notify_one();
        });
      }
    } catch (const std::system_error&) {
      stop = true;
      // One lane and no thread to be had: the calling thread searches alone, with no progress
      // reports meanwhile.
      if (count != 1 || !firstLanes.empty()) throw;
      stop = false;
      lanes.run(0);
      running = 0;
    } catch (...) {
      stop = true;
      throw;
    }
    std::unique_lock lock(mutex);
    while (running > 0) {
      if (every.count() == 0) {
        allDone.wait(lock, [&] { return running == 0; });
      } else if (!allDone.wait_for(lock, every, [&] { return running == 0; })) {
        lock.unlock();
        tick();
        lock.lock();
      }
    }
  }
  lanes.rethrowIfAny();
}

mpz_class twoOrThree(RandomSource& random) {
  std::array<unsigned char, 1> byte{};
  random.fill(byte);
  return (byte[0] & 1) != 0 ? 3 : 2;
}

// A search by all threads, round after round until a candidate is confirmed: the first round
// starts the sieve, shared out among the threads, and then every round searches it and confirms
// its candidate. The calling thread waits and reports progress meanwhile.
class PrimeSearch {
 public:
  PrimeSearch(std::size_t bits, RandomSource& random, unsigned threads,
              const SearchProgress* progress)
      : bits_(bits),
        random_(random),
        threads_(threads),
        progress_(progress),
        parameters_(sieveParametersFor(bits)),
        primes_(sharedOddPrimesBelow(parameters_.keptPrimesBelow)),
        sieve_(bits, parameters_, *primes_, random, threads),
        expected_(static_cast<std::uint64_t>(
            std::llround(std::max(expectedTestsFor(bits, parameters_.primesBelow), 1.0)))) {}

  std::optional<mpz_class> run() {
    for (;;) {
      SearchRound round(bits_, random_);
      const bool starting = !sieve_.started();
      if (starting) sieve_.prepareStart();
      inRound(round, [&](unsigned lane) {
        if (starting) sieve_.helpStart(lane, round.found());
        if (auto candidate = sieve_.next(round.found(), tested_)) {
          round.offer(std::move(*candidate));
        }
        round.helpConfirm();
      });
      if (stopped_) return std::nullopt;
      if (auto prime = round.prime()) return std::move(*prime);
    }
  }

 private:
  // work(0) ... work(threads - 1) at once, while this thread reports progress; the first
  // exception of any of them is rethrown here.
  template <typename Work>
  void inRound(SearchRound& round, const Work& work) {
    FirstError errors;
    const auto report = [&] {
      if (stopped_) return;
      try {
        if (progress_->report(tested_.load(std::memory_order_relaxed), expected_)) {
          stopped_ = true;
          round.cancel();
        }
      } catch (...) {
        round.failWith(errors);
      }
    };
    runAtOnce(
        threads_, round.found(),
        [&](unsigned lane) {
          try {
            work(lane);
          } catch (...) {
            round.failWith(errors);
          }
        },
        progress_ ? progress_->every : std::chrono::milliseconds(0), report);
    errors.rethrowIfAny();
  }

  std::size_t bits_;
  RandomSource& random_;
  unsigned threads_;
  const SearchProgress* progress_;
  SieveParameters parameters_;
  std::shared_ptr<const std::vector<std::uint32_t>> primes_;
  SharedSieve sieve_;
  std::uint64_t expected_;
  std::atomic<std::uint64_t> tested_{0};
  bool stopped_ = false;
};

}  // namespace

std::optional<mpz_class> findRandomPrime(std::size_t bits, RandomSource& random, unsigned threads,
                                         const SearchProgress* progress) {
  if (bits < 2) throw std::invalid_argument("there is no prime of fewer than 2 bits");
  if (bits == 2) return twoOrThree(random);
  // Where the system gives fewer threads than asked for, the search starts again with fewer
  // (half as many each time), down to the calling thread alone.
  for (unsigned lanes = std::max(threads, 1U);; lanes /= 2) {
    try {
      return PrimeSearch(bits, random, lanes, progress).run();
    } catch (const std::system_error&) {
      if (lanes == 1) throw;
    }
  }
}

mpz_class findRandomPrime(std::size_t bits, RandomSource& random, unsigned threads) {
  return *findRandomPrime(bits, random, threads, nullptr);
}

}  // namespace engine
