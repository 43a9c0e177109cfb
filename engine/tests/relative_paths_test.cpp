// Paths relative to the working folder name what they name at each call: after a change of the
// working folder the same text names other files, and a rename of the working folder itself
// changes nothing that they name. Within a line they are watched like absolute paths, with no
// look at the path for each call.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "call_counts.h"
#include "encryptdecrypt.h"
#include "temporary_folder.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Runs in a folder of its own, its working folder given back at the end. Folder "a" holds the
// textbook key (65 gives 2790), folder "b" another one under the same names (65 gives 1571).
class RelativePaths : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    for (const auto& [name, n] : {std::pair{"a", "3233\n"}, std::pair{"b", "3127\n"}}) {
      fs::create_directory(folder / name);
      writeFile(folder / name / "e.txt", "17\n");
      writeFile(folder / name / "n.txt", n);
    }
    fs::current_path(folder.path());
  }
  void TearDown() override { fs::current_path(previous_); }

  static int16_t encrypt65() { return encryptmsg(65, "e.txt", "n.txt", "out.txt"); }

  TemporaryFolder folder;
  fs::path previous_;
};

TEST_F(RelativePaths, NameTheFilesOfTheWorkingFolderOfEachCall) {
  // A caller that knows only the six, which empties or creates its cipher file for each run.
  std::thread caller([&] {
    for (const char* name : {"a", "b", "a"}) {
      fs::current_path(folder / name);
      writeFile(folder / name / "out.txt", "");
      ASSERT_EQ(encrypt65(), ENCRYPTDECRYPT_OK) << name;
      ASSERT_EQ(putenter("out.txt"), ENCRYPTDECRYPT_OK) << name;
    }
  });
  caller.join();
  EXPECT_EQ(readFile(folder / "a/out.txt"), "2790+\r\n");
  EXPECT_EQ(readFile(folder / "b/out.txt"), "1571+\r\n");
}

TEST_F(RelativePaths, FailARunWhenTheWorkingFolderChangesWithinIt) {
  ASSERT_EQ(releasefiles(), ENCRYPTDECRYPT_OK);
  fs::current_path(folder / "a");
  writeFile(folder / "a/out.txt", "");
  writeFile(folder / "b/out.txt", "x");
  ASSERT_EQ(encrypt65(), ENCRYPTDECRYPT_OK);
  fs::current_path(folder / "b");
  // The same text now names another file, neither of them as the run left it.
  EXPECT_EQ(encrypt65(), ENCRYPTDECRYPT_FAILED);
  EXPECT_EQ(putenter("out.txt"), ENCRYPTDECRYPT_FAILED);
  EXPECT_EQ(readFile(folder / "b/out.txt"), "x");
  // Back in the run's folder the run goes on.
  fs::current_path(folder / "a");
  EXPECT_EQ(putenter("out.txt"), ENCRYPTDECRYPT_OK);
  EXPECT_EQ(readFile(folder / "a/out.txt"), "2790+\r\n");
  releasefiles();
}

TEST_F(RelativePaths, GoOnWhenTheWorkingFolderIsRenamed) {
  ASSERT_EQ(releasefiles(), ENCRYPTDECRYPT_OK);
  fs::current_path(folder / "a");
  writeFile(folder / "a/out.txt", "");
  ASSERT_EQ(encrypt65(), ENCRYPTDECRYPT_OK);
  fs::rename(folder / "a", folder / "renamed");
  // Something else under the old name, which only an absolute path would reach.
  fs::rename(folder / "b", folder / "a");
  ASSERT_EQ(encrypt65(), ENCRYPTDECRYPT_OK);
  ASSERT_EQ(putenter("out.txt"), ENCRYPTDECRYPT_OK);
  ASSERT_EQ(encrypt65(), ENCRYPTDECRYPT_OK);
  EXPECT_EQ(readFile(folder / "renamed/out.txt"), "2790+2790+\r\n2790+");
  EXPECT_FALSE(fs::exists(folder / "a/out.txt"));
  releasefiles();
}

TEST_F(RelativePaths, AreWatchedWithinALine) {
  fs::current_path(folder / "a");
  writeFile(folder / "a/out.txt", "");
  ASSERT_EQ(releasefiles(), ENCRYPTDECRYPT_OK);
  ASSERT_EQ(encrypt65(), ENCRYPTDECRYPT_OK);
  const CountedCalls calls;
  for (int character = 0; character < 20; ++character) ASSERT_EQ(encrypt65(), ENCRYPTDECRYPT_OK);
  EXPECT_EQ(calls.pathStats(), 0u);
  EXPECT_EQ(calls.keyFileOpens(), 0u);
  EXPECT_EQ(calls.appendOpens(), 0u);
  releasefiles();
}

}  // namespace
}  // namespace engine::testing
