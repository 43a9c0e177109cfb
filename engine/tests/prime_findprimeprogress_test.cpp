// findprimeprogress through the entry point: the reports, and a stop that ends the call soon and
// leaves the prime file as it was, at sizes whose search takes minutes.

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "encryptdecrypt.h"
#include "temporary_folder.h"

namespace engine::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The ids of this process's threads.
std::set<std::string> processThreads() {
  std::set<std::string> ids;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    ids.insert(entry.path().filename().string());
  }
  return ids;
}

// The threads of this process once the engine has answered a first call, so that a thread that it
// keeps between calls is among them.
std::set<std::string> threadsAfterAFirstCall() {
  TemporaryFolder folder;
  EXPECT_EQ(findprime(16, (folder / "first.txt").c_str()), ENCRYPTDECRYPT_OK);
  return processThreads();
}

// The threads that were started after `before` was taken and are still running.
std::vector<std::string> threadsStartedSince(const std::set<std::string>& before) {
  std::vector<std::string> started;
  for (const std::string& id : processThreads()) {
    if (before.count(id) == 0) started.push_back(id);
  }
  return started;
}

// Records each report and asks to stop once `stopWhen` holds for the counts reported.
class ProgressLog {
 public:
  using Condition = bool (*)(std::uint64_t tested, std::uint64_t expected, std::size_t calls);

  explicit ProgressLog(Condition stopWhen) : stopWhen_(stopWhen) {}

  static int ENCRYPTDECRYPT_CALL report(void* context, std::uint64_t tested,
                                        std::uint64_t expected) {
    auto& log = *static_cast<ProgressLog*>(context);
    const std::lock_guard lock(log.mutex_);
    log.calls_.push_back({Clock::now(), tested, expected, std::this_thread::get_id()});
    if (log.stopWhen_(tested, expected, log.calls_.size())) {
      if (!log.stopAskedAt_) log.stopAskedAt_ = Clock::now();
      return 1;
    }
    return 0;
  }

  struct Call {
    Clock::time_point at;
    std::uint64_t tested;
    std::uint64_t expected;
    std::thread::id thread;
  };
  std::vector<Call> calls() const {
    const std::lock_guard lock(mutex_);
    return calls_;
  }
  std::optional<Clock::time_point> stopAskedAt() const {
    const std::lock_guard lock(mutex_);
    return stopAskedAt_;
  }

 private:
  Condition stopWhen_;
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
  std::optional<Clock::time_point> stopAskedAt_;
};

// Reports come at least once a second, on the calling thread, with counts that never fall and one
// expected number. The bound between reports leaves room for a busy machine and the sanitizers'
// slower code; the benchmark measures the gaps themselves.
void expectSteadyReports(const std::vector<ProgressLog::Call>& calls, Clock::time_point start) {
  constexpr auto generousGap = std::chrono::seconds(5);
  ASSERT_FALSE(calls.empty());
  for (const ProgressLog::Call& call : calls) EXPECT_EQ(call.thread, std::this_thread::get_id());
  EXPECT_LT(calls.front().at - start, generousGap);
  for (std::size_t i = 1; i < calls.size(); ++i) {
    EXPECT_LT(calls[i].at - calls[i - 1].at, generousGap) << i;
    EXPECT_GE(calls[i].tested, calls[i - 1].tested) << i;
    EXPECT_EQ(calls[i].expected, calls.front().expected) << i;
  }
}

TEST(FindPrimeProgress, AStopDuringTheSieveOfTheLargestSizeEndsTheCallSoonAndWritesNothing) {
  TemporaryFolder folder;
  const auto path = folder / "prime.txt";
  writeFile(path, "old contents\n");
  // The sieve start alone takes seconds at this size even shared out among 16 threads (48 s on
  // one); stop at the third report.
  ProgressLog log([](std::uint64_t, std::uint64_t, std::size_t calls) { return calls >= 3; });
  const auto threadsBefore = threadsAfterAFirstCall();
  const auto start = Clock::now();
  EXPECT_EQ(findprimeprogress(32767, path.c_str(), ProgressLog::report, &log),
            ENCRYPTDECRYPT_STOPPED);
  const auto end = Clock::now();
  ASSERT_TRUE(log.stopAskedAt());
  // Within a second as a rule; the bound leaves room for a machine that is busy.
  EXPECT_LT(end - *log.stopAskedAt(), std::chrono::seconds(5));
  expectSteadyReports(log.calls(), start);
  // About 575 tests are expected at this size.
  EXPECT_GT(log.calls().front().expected, 300U);
  EXPECT_LT(log.calls().front().expected, 1000U);
  // No searching thread outlives the call, so nothing can be written after it.
  EXPECT_EQ(threadsStartedSince(threadsBefore), std::vector<std::string>{});
  EXPECT_EQ(readFile(path), "old contents\n");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"prime.txt"});
}

TEST(FindPrimeProgress, ReportsGrowingCountsAndAStopDuringTheTestsWritesNothing) {
  TemporaryFolder folder;
  const auto path = folder / "prime.txt";
  const auto threadsBefore = threadsAfterAFirstCall();
  // A test takes about 0.3 s at this size and a few hundred are expected: stop once the count
  // has grown past the first tests that it reports. The tests under way when the stop is asked
  // may still find a prime, more often the more threads search and the later the report comes
  // on a busy machine (a few calls in a hundred): that call found what it was asked for, its file
  // is removed and the call is made again.
  constexpr int attempts = 5;
  std::optional<ProgressLog> log;
  Clock::time_point start;
  int result = ENCRYPTDECRYPT_OK;
  for (int attempt = 0; attempt < attempts && result == ENCRYPTDECRYPT_OK; ++attempt) {
    std::filesystem::remove(path);
    log.emplace([](std::uint64_t tested, std::uint64_t, std::size_t) { return tested >= 4; });
    start = Clock::now();
    result = findprimeprogress(12288, path.c_str(), ProgressLog::report, &*log);
  }
  const auto end = Clock::now();
  EXPECT_EQ(result, ENCRYPTDECRYPT_STOPPED);
  ASSERT_TRUE(log->stopAskedAt());
  EXPECT_LT(end - *log->stopAskedAt(), std::chrono::seconds(5));
  const auto calls = log->calls();
  expectSteadyReports(calls, start);
  EXPECT_GE(calls.back().tested, 4U);
  EXPECT_GT(calls.front().expected, 100U);
  EXPECT_EQ(threadsStartedSince(threadsBefore), std::vector<std::string>{});
  EXPECT_TRUE(folder.names().empty());
}

TEST(FindPrimeProgress, WritesThePrimeWhenNotStopped) {
  TemporaryFolder folder;
  ProgressLog never([](std::uint64_t, std::uint64_t, std::size_t) { return false; });
  for (const bool withCallback : {true, false}) {
    const auto path = folder / (withCallback ? "reported.txt" : "unreported.txt");
    ASSERT_EQ(findprimeprogress(700, path.c_str(), withCallback ? ProgressLog::report : nullptr,
                                withCallback ? &never : nullptr),
              ENCRYPTDECRYPT_OK);
    const std::string text = readFile(path);
    const mpz_class prime(text.substr(0, text.size() - 1));
    EXPECT_EQ(mpz_sizeinbase(prime.get_mpz_t(), 2), 700U) << text;
    EXPECT_NE(mpz_probab_prime_p(prime.get_mpz_t(), 30), 0) << text;
  }
}

TEST(FindPrimeProgress, FailsLikeFindprimeAndWritesNothing) {
  TemporaryFolder folder;
  ProgressLog never([](std::uint64_t, std::uint64_t, std::size_t) { return false; });
  EXPECT_EQ(findprimeprogress(1, (folder / "p.txt").c_str(), ProgressLog::report, &never),
            ENCRYPTDECRYPT_FAILED);
  EXPECT_EQ(
      findprimeprogress(64, (folder / "missing" / "p.txt").c_str(), ProgressLog::report, &never),
      ENCRYPTDECRYPT_FAILED);
  EXPECT_EQ(findprimeprogress(64, nullptr, ProgressLog::report, &never), ENCRYPTDECRYPT_FAILED);
  EXPECT_TRUE(folder.names().empty());
  EXPECT_TRUE(never.calls().empty());
}

}  // namespace
}  // namespace engine::testing
