// findprime through the entry point, as the program calls it.

#include <gmpxx.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "encryptdecrypt.h"
#include "temporary_folder.h"

namespace engine::testing {
namespace {

mode_t permissionsOf(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// openssl's own verdict on each number, in order: true for "is prime".
std::vector<bool> opensslVerdicts(const std::vector<std::string>& numbers) {
  std::string command = "openssl prime";
  for (const std::string& number : numbers) command += " " + number;
  std::vector<bool> verdicts;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return verdicts;
  std::string output;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, got);
  }
  ::pclose(pipe);
  std::size_t lineStart = 0;
  for (std::size_t end; (end = output.find('\n', lineStart)) != std::string::npos;
       lineStart = end + 1) {
    const std::string line = output.substr(lineStart, end - lineStart);
    verdicts.push_back(line.ends_with(" is prime"));
  }
  return verdicts;
}

TEST(FindPrime, WritesSecretPrimesOfExactlyTheRequestedSize) {
  TemporaryFolder folder;
  const std::vector<int16_t> sizes{2,  3,  4,   5,   8,   16,  31,  32,  33, 63,
                                   64, 65, 127, 128, 129, 256, 511, 512, 600};
  std::vector<std::string> primes;
  for (const int16_t bits : sizes) {
    const auto path = folder / ("prime-" + std::to_string(bits) + ".txt");
    ASSERT_EQ(findprime(bits, path.c_str()), ENCRYPTDECRYPT_OK) << bits;
    const std::string text = readFile(path);
    ASSERT_TRUE(text.ends_with("\n")) << text;
    const std::string decimal = text.substr(0, text.size() - 1);
    ASSERT_EQ(decimal.find_first_not_of("0123456789"), std::string::npos) << text;
    EXPECT_EQ(mpz_sizeinbase(mpz_class(decimal).get_mpz_t(), 2), static_cast<std::size_t>(bits))
        << decimal;
    EXPECT_EQ(permissionsOf(path), 0600) << bits;
    primes.push_back(decimal);
  }
  const std::vector<bool> verdicts = opensslVerdicts(primes);
  ASSERT_EQ(verdicts.size(), primes.size()) << "openssl prime did not answer for every number";
  for (std::size_t i = 0; i < primes.size(); ++i) EXPECT_TRUE(verdicts[i]) << primes[i];
}

TEST(FindPrime, RefusesSizesBelowTwoAndWritesNothing) {
  TemporaryFolder folder;
  const auto path = folder / "prime.txt";
  for (const int bits : {1, 0, -1, -32768}) {
    EXPECT_EQ(findprime(static_cast<int16_t>(bits), path.c_str()), ENCRYPTDECRYPT_FAILED) << bits;
  }
  EXPECT_TRUE(folder.names().empty());
}

TEST(FindPrime, FailsForAPathThatCannotTakeTheFile) {
  TemporaryFolder folder;
  std::filesystem::create_directory(folder / "taken");
  const std::vector<std::string> paths{(folder / "missing" / "prime.txt").string(),
                                       (folder / "taken").string(), ""};
  for (const std::string& path : paths) {
    EXPECT_EQ(findprime(64, path.c_str()), ENCRYPTDECRYPT_FAILED) << path;
  }
  EXPECT_EQ(findprime(64, nullptr), ENCRYPTDECRYPT_FAILED);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"taken"});
  EXPECT_TRUE(std::filesystem::is_empty(folder / "taken"));
}

TEST(FindPrime, FailsForAFolderWithoutWriteAccess) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
  TemporaryFolder folder;
  std::filesystem::create_directory(folder / "locked");
  std::filesystem::permissions(
      folder / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(findprime(64, (folder / "locked" / "prime.txt").c_str()), ENCRYPTDECRYPT_FAILED);
  std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_all);
  EXPECT_TRUE(std::filesystem::is_empty(folder / "locked"));
}

TEST(FindPrime, TakesDriveLetterPathsAndReplacesAnOldFile) {
  TemporaryFolder folder;
  const auto path = folder / "prime.txt";
  writeFile(path, "old contents\n");
  std::string windowsPath = "c:" + path.string();
  for (char& c : windowsPath) {
    if (c == '/') c = '\\';
  }
  ASSERT_EQ(findprime(100, windowsPath.c_str()), ENCRYPTDECRYPT_OK);
  const std::string text = readFile(path);
  EXPECT_EQ(mpz_sizeinbase(mpz_class(text.substr(0, text.size() - 1)).get_mpz_t(), 2), 100U)
      << text;
  EXPECT_EQ(folder.names(), std::vector<std::string>{"prime.txt"});
}

}  // namespace
}  // namespace engine::testing
