// A drive letter that comes to stand for another volume during a run: the run's appends fail from
// then on instead of going to a file of the same name on the other volume, which the engine
// never creates.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "drives/system_drives.h"
#include "encryptdecrypt.h"
#include "key_files_fixture.h"
#include "scoped_mount.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Two volume folders under /media whose mount points want the same letter, the one that sorts
// first named `first`: mounted beside the other, it takes the letter from it.
struct RivalFolders {
  std::string first;
  std::string second;
};

RivalFolders rivalsFor(char taken) {
  for (int n = 0;; ++n) {
    const std::string second = "/media/rel-x" + std::to_string(n);
    const char letter = drives::preferredLetter(second);
    if (letter == taken) continue;
    for (int m = 0; m < 1000; ++m) {
      const std::string first = "/media/rel-a" + std::to_string(m);
      if (drives::preferredLetter(first) == letter) return {first, second};
    }
  }
}

class MovingDrive : public KeyFilesTest {
 protected:
  void SetUp() override {
    key = writeKey(tableKey("textbook"));
    // A /media of the test's own, in the test process's own mount table (see scoped_mount.cpp).
    media_ = std::make_unique<ScopedMount>("/media", 1 << 20);
    if (!media_->mounted()) GTEST_SKIP() << media_->reason();
    rivals_ = rivalsFor(drives::preferredLetter("/media"));
    for (const std::string& volume : {rivals_.first, rivals_.second}) fs::create_directory(volume);
    second_ = std::make_unique<ScopedMount>(rivals_.second, 1 << 20);
    ASSERT_TRUE(second_->mounted()) << second_->reason();
    letter_ = drives::preferredLetter(rivals_.second);
  }
  void TearDown() override {
    first_.reset();
    second_.reset();
    media_.reset();
  }
  int16_t encrypt65(const std::string& cipher) {
    return encryptmsg(65, key.e.c_str(), key.n.c_str(), cipher.c_str());
  }
  // A line into "x:/out.cipher", then the volume that sorts first is mounted and takes the
  // letter: the next appends fail, whoever the caller.
  void runAcrossTheMove(bool saysWhenRunsEnd) {
    if (saysWhenRunsEnd) {
      ASSERT_EQ(releasefiles(), ENCRYPTDECRYPT_OK);
    }
    const std::string cipher = std::string(1, letter_) + ":/out.cipher";
    writeFile(rivals_.second + "/out.cipher", "");
    ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
    ASSERT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_OK);
    ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
    first_ = std::make_unique<ScopedMount>(rivals_.first, 1 << 20);
    ASSERT_TRUE(first_->mounted()) << first_->reason();
    EXPECT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_FAILED);
    const std::string description = lastFailure();
    EXPECT_NE(description.find("The cipher file \"" + cipher +
                               "\" is gone within the run: its "
                               "drive letter now stands for another volume."),
              std::string::npos)
        << description;
    EXPECT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_FAILED);
    EXPECT_FALSE(fs::exists(rivals_.first + "/out.cipher"));
    EXPECT_EQ(readFile(rivals_.second + "/out.cipher"), "2790+\r\n2790+");
    // Where the letter comes back to the run's volume, the run goes on.
    first_.reset();
    EXPECT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_OK);
    EXPECT_EQ(readFile(rivals_.second + "/out.cipher"), "2790+\r\n2790+\r\n");
    releasefiles();
  }

  KeyPaths key;
  RivalFolders rivals_;
  char letter_ = 0;
  std::unique_ptr<ScopedMount> media_;
  std::unique_ptr<ScopedMount> second_;
  std::unique_ptr<ScopedMount> first_;
};

TEST_F(MovingDrive, FailsTheRunOfACallerThatSaysWhenItsRunsEnd) {
  runAcrossTheMove(true);
}

TEST_F(MovingDrive, FailsTheRunOfACallerThatKnowsOnlyTheSix) {
  std::thread caller([this] { runAcrossTheMove(false); });
  caller.join();
}

}  // namespace
}  // namespace engine::testing
