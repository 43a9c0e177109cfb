// findprimeprogress through the entry point: the reports, and a stop that ends the call soon and
// leaves the prime file as it was, at sizes whose search takes minutes.

#include <gmpxx.h>
#include <gtest/gtest.h>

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
    log.calls_.push_back({tested, expected, std::this_thread::get_id()});
    return log.stopWhen_(tested, expected, log.calls_.size()) ? 1 : 0;
  }

  struct Call {
    std::uint64_t tested;
    std::uint64_t expected;
    std::thread::id thread;
  };
  std::vector<Call> calls() const {
    const std::lock_guard lock(mutex_);
    return calls_;
  }
  Condition stopCondition() const { return stopWhen_; }

 private:
  Condition stopWhen_;
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
};

// Reports come on the calling thread, with counts that never fall and one expected number, and
// none after the one that asked to stop: the search heeds the stop. How often they come (at least
// once a second) is the benchmark's to measure, not a test's: a busy machine stretches any gap.
void expectOrderedReportsEndingAtTheStop(const ProgressLog& log) {
  const std::vector<ProgressLog::Call> calls = log.calls();
  const ProgressLog::Condition stopWhen = log.stopCondition();
  ASSERT_FALSE(calls.empty());
  for (const ProgressLog::Call& call : calls) EXPECT_EQ(call.thread, std::this_thread::get_id());
  for (std::size_t i = 1; i < calls.size(); ++i) {
    EXPECT_GE(calls[i].tested, calls[i - 1].tested) << i;
    EXPECT_EQ(calls[i].expected, calls.front().expected) << i;
  }
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(stopWhen(calls[i].tested, calls[i].expected, i + 1), i + 1 == calls.size()) << i;
  }
}

TEST(FindPrimeProgress, AStopDuringTheSieveOfTheLargestSizeEndsTheCallSoonAndWritesNothing) {
  TemporaryFolder folder;
  const auto path = folder / "prime.txt";
  writeFile(path, "old contents\n");
  // The sieve start alone takes seconds at this size even shared out among 16 threads (48 s on
  // one), and the search itself minutes: stop at the third report. That the call returns at all
  // within the test's time limit shows that the stop ended it.
  ProgressLog log([](std::uint64_t, std::uint64_t, std::size_t calls) { return calls >= 3; });
  const auto threadsBefore = threadsAfterAFirstCall();
  EXPECT_EQ(findprimeprogress(32767, path.c_str(), ProgressLog::report, &log),
            ENCRYPTDECRYPT_STOPPED);
  expectOrderedReportsEndingAtTheStop(log);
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
  int result = ENCRYPTDECRYPT_OK;
  for (int attempt = 0; attempt < attempts && result == ENCRYPTDECRYPT_OK; ++attempt) {
    std::filesystem::remove(path);
    log.emplace([](std::uint64_t tested, std::uint64_t, std::size_t) { return tested >= 4; });
    result = findprimeprogress(12288, path.c_str(), ProgressLog::report, &*log);
  }
  EXPECT_EQ(result, ENCRYPTDECRYPT_STOPPED);
  expectOrderedReportsEndingAtTheStop(*log);
  const auto calls = log->calls();
  ASSERT_FALSE(calls.empty());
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
