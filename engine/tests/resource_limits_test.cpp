// No code of the engine ends its caller's process: with no thread to be had, or the address space
// nearly full, every entry point returns a result. Each case runs in a fresh process of its own
// (tests/limited/limited_calls.cpp), since the limits hold for a whole process.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "caller_processes.h"
#include "encryptdecrypt.h"
#include "key_files_fixture.h"

namespace engine::testing {
namespace {

// Runs the limited caller with `arguments` and reads its report.
Outcome runLimited(const std::vector<std::string>& arguments) {
  // No leak check, whose thread the limit on threads would refuse.
  std::string command = "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" exec " ENGINE_LIMITED_CALLS;
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  return runCaller(command);
}

class ResourceLimits : public KeyFilesTest {
 protected:
  void SetUp() override {
    const TableKey& key = tableKey("rsa1024");
    write("e.txt", key.e + "\n");
    write("d.txt", key.d + "\n");
    write("n.txt", key.n + "\n");
    write("pq.txt", key.p + "\n" + key.q + "\n");
  }
};

TEST_F(ResourceLimits, WithNoThreadToBeHadEveryCallReturns) {
  // Another user (nobody) writes the folder's files where the test runs as root.
  if (::geteuid() == 0) {
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      ASSERT_EQ(::chown(entry.path().c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chown(folder.path().c_str(), 65534, 65534), 0);
  }
  // From the calling thread alone to a few helpers: every call succeeds, a prime search with the
  // threads it can start.
  for (const char* limit : {"1", "2", "3", "4", "5", "6", "7", "8"}) {
    const Outcome outcome = runLimited({"threads", limit, folder.path()});
    const std::string what = std::string("limit ") + limit + ": " + describe(outcome);
    ASSERT_TRUE(WIFEXITED(outcome.status)) << what;
    if (WEXITSTATUS(outcome.status) == 100) GTEST_SKIP() << "the limit cannot be set here";
    ASSERT_EQ(WEXITSTATUS(outcome.status), 0) << what;
    EXPECT_EQ(outcome.results.at("calcn"), 0) << what;
    EXPECT_EQ(outcome.results.at("encryptmsg"), 0) << what;
    EXPECT_EQ(outcome.results.at("putenter"), 0) << what;
    EXPECT_EQ(outcome.results.at("decryptmsg"), 65) << what;
    EXPECT_EQ(outcome.results.at("calcdfrome"), 0) << what;
    EXPECT_EQ(outcome.results.at("findprime"), 0) << what;
  }
}

// Each entry point's result is its success or its failure value; the process goes on to the end.
TEST_F(ResourceLimits, WithTheAddressSpaceNearlyFullEveryCallReturns) {
  if (sanitized()) GTEST_SKIP() << "the sanitizers reserve address space far beyond any limit";
  for (const int megabytes : {0, 1, 2, 3, 4, 6, 8, 12, 16}) {
    const Outcome outcome = runLimited({"memory", std::to_string(megabytes), folder.path()});
    ASSERT_TRUE(WIFEXITED(outcome.status)) << megabytes << " MB: " << describe(outcome);
    if (WEXITSTATUS(outcome.status) == 100) GTEST_SKIP() << "the limit cannot be set here";
    EXPECT_EQ(WEXITSTATUS(outcome.status), 0) << megabytes << " MB: " << describe(outcome);
    EXPECT_EQ(outcome.results.size(), 7u) << megabytes << " MB: " << describe(outcome);
    const auto either = [&](const char* name, int success, int failure) {
      const int result = outcome.results.count(name) ? outcome.results.at(name) : -99;
      EXPECT_TRUE(result == success || result == failure)
          << megabytes << " MB: " << describe(outcome);
    };
    // Where encryptmsg wrote nothing there is no token to decrypt.
    const bool noToken = outcome.results.count("encryptmsg") && outcome.results.at("encryptmsg");
    either("calcn", 0, 1);
    either("encryptmsg", 0, 1);
    either("decryptmsg", noToken ? ENCRYPTDECRYPT_BAD_TOKEN : 65, -1);
    either("calcdfrome", 0, 1);
    either("findprime", 0, 1);
  }
}

// Memory that runs out at any allocation of a call, or at one only, gives a result, never an end of
// the process (a noexcept function of the standard library that allocates ends it), and
// lastfailure says that memory ran out.
TEST_F(ResourceLimits, WithAllocationsFailingEveryCallReturns) {
  const Outcome outcome = runLimited({"allocations", folder.path()});
  ASSERT_TRUE(WIFEXITED(outcome.status)) << describe(outcome);
  ASSERT_EQ(WEXITSTATUS(outcome.status), 0) << describe(outcome);
  for (const char* name : {"calcn", "calcdfrome", "findprime", "encryptmsg", "putenter",
                           "decryptmsg", "releasefiles"}) {
    EXPECT_EQ(outcome.results.count(name), 1u) << name << ": " << describe(outcome);
    EXPECT_EQ(outcome.results.at(std::string(name) + "-undescribed"), 0)
        << name << ": " << describe(outcome);
  }
}

}  // namespace
}  // namespace engine::testing
