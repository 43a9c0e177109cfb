// Every call uses the key files and the cipher file as they are at the moment of the call, also
// after changes that raise no notice on their paths: a rewrite through a shared mapping, and mounts
// over their folders or over the files themselves (those need root and skip without it).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "encryptdecrypt.h"
#include "key_files_fixture.h"
#include "scoped_mount.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// The textbook key in folder/keys: 65 encrypts to 2790, and 2790 decrypts to 65.
class StaleKeys : public KeyFilesTest {
 protected:
  void SetUp() override {
    fs::create_directory(folder / "keys");
    e = write("keys/e.txt", "17\n");
    n = write("keys/n.txt", "3233\n");
    d = write("keys/d.txt", "2753\n");
    cipher = write("cipher.txt", "");
  }
  void TearDown() override { releasefiles(); }
  // The token that encryptmsg appended for 65, or "failed".
  std::string encrypt65() {
    const std::size_t before = readFile(cipher).size();
    if (encryptmsg(65, e.c_str(), n.c_str(), cipher.c_str()) != ENCRYPTDECRYPT_OK) return "failed";
    return readFile(cipher).substr(before);
  }
  // The same as the first token of a run of its own, in a cipher file of its own: the tokens of a
  // run are made with one key, and these calls see each change of the key.
  std::string encrypt65InANewRun() {
    cipher = write("cipher" + std::to_string(++runs_) + ".txt", "");
    return encrypt65();
  }

  int runs_ = 0;

  std::string e, n, d, cipher;
};

TEST_F(StaleKeys, SeeKeysRewrittenThroughASharedMappingKeptOpen) {
  ASSERT_EQ(encrypt65InANewRun(), "2790+");
  ASSERT_EQ(decryptmsg("2790", d.c_str(), n.c_str()), 65);
  MappingWriter eWriter(e);
  MappingWriter dWriter(d);
  eWriter.rewrite("01\n");
  EXPECT_EQ(encrypt65InANewRun(), "65+");
  dWriter.rewrite("0001\n");
  EXPECT_EQ(decryptmsg("2790", d.c_str(), n.c_str()), ENCRYPTDECRYPT_NOT_A_CHARACTER);
  // Written again through the same mappings.
  eWriter.rewrite("17\n");
  EXPECT_EQ(encrypt65InANewRun(), "2790+");
  dWriter.rewrite("2753\n");
  EXPECT_EQ(decryptmsg("2790", d.c_str(), n.c_str()), 65);
}

TEST_F(StaleKeys, SeeKeysRewrittenThroughASharedMapping) {
  ASSERT_EQ(encrypt65InANewRun(), "2790+");
  ASSERT_EQ(decryptmsg("2790", d.c_str(), n.c_str()), 65);
  // e = 1 and d = 1 leave every number as it is.
  rewriteThroughMapping(e, "01\n");
  EXPECT_EQ(encrypt65InANewRun(), "65+");
  rewriteThroughMapping(d, "0001\n");
  EXPECT_EQ(decryptmsg("2790", d.c_str(), n.c_str()), ENCRYPTDECRYPT_NOT_A_CHARACTER);
  EXPECT_EQ(decryptmsg("65", d.c_str(), n.c_str()), 65);
  // n = 3599: 65^17 mod 3599.
  rewriteThroughMapping(e, "17\n");
  rewriteThroughMapping(n, "3599\n");
  EXPECT_EQ(encrypt65InANewRun(), "3400+");
}

TEST_F(StaleKeys, SeeAMountOverTheirFolder) {
  fs::create_directory(folder / "other");
  write("other/e.txt", "1\n");
  write("other/n.txt", "3233\n");
  write("other/d.txt", "1\n");
  ASSERT_EQ(encrypt65InANewRun(), "2790+");
  ASSERT_EQ(decryptmsg("2790", d.c_str(), n.c_str()), 65);
  ScopedMount mount(folder / "other", folder / "keys");
  if (!mount.mounted()) GTEST_SKIP() << mount.reason();
  EXPECT_EQ(encrypt65InANewRun(), "65+");
  EXPECT_EQ(decryptmsg("2790", d.c_str(), n.c_str()), ENCRYPTDECRYPT_NOT_A_CHARACTER);
  releasefiles();
  ASSERT_TRUE(mount.unmount());
  EXPECT_EQ(encrypt65InANewRun(), "2790+");
}

TEST_F(StaleKeys, SeeAMountOverTheFilesThemselves) {
  const std::string one = write("one.txt", "1\n");
  const std::string otherN = write("other-n.txt", "3599\n");
  ASSERT_EQ(encrypt65InANewRun(), "2790+");
  ASSERT_EQ(decryptmsg("2790", d.c_str(), n.c_str()), 65);
  ScopedMount overE(one, e);
  if (!overE.mounted()) GTEST_SKIP() << overE.reason();
  EXPECT_EQ(encrypt65InANewRun(), "65+");
  ScopedMount overD(one, d);
  ASSERT_TRUE(overD.mounted()) << overD.reason();
  EXPECT_EQ(decryptmsg("65", d.c_str(), n.c_str()), 65);
  EXPECT_EQ(decryptmsg("2790", d.c_str(), n.c_str()), ENCRYPTDECRYPT_NOT_A_CHARACTER);
  ScopedMount overN(otherN, n);
  ASSERT_TRUE(overN.mounted()) << overN.reason();
  EXPECT_EQ(decryptmsg("3000", d.c_str(), n.c_str()), ENCRYPTDECRYPT_NOT_A_CHARACTER);
  EXPECT_EQ(decryptmsg("3500", d.c_str(), n.c_str()), ENCRYPTDECRYPT_NOT_A_CHARACTER);
  EXPECT_EQ(decryptmsg("3599", d.c_str(), n.c_str()), ENCRYPTDECRYPT_BAD_TOKEN);
  releasefiles();
}

TEST_F(StaleKeys, TheCipherFileHiddenByAMountOverItsFolderIsNotWritten) {
  fs::create_directory(folder / "out");
  fs::create_directory(folder / "cover");
  cipher = write("out/cipher.txt", "");
  write("cover/cipher.txt", "cover:");
  ASSERT_EQ(encrypt65(), "2790+");
  ScopedMount mount(folder / "cover", folder / "out");
  if (!mount.mounted()) GTEST_SKIP() << mount.reason();
  // The path now names another file than the run's: the append fails and writes nowhere.
  EXPECT_EQ(encryptmsg(65, e.c_str(), n.c_str(), cipher.c_str()), ENCRYPTDECRYPT_FAILED);
  EXPECT_EQ(readFile(folder / "cover/cipher.txt"), "cover:");
  releasefiles();
  ASSERT_TRUE(mount.unmount());
  EXPECT_EQ(readFile(cipher), "2790+");
}

// Also an empty file mounted over it just after a line break, which looks like the start of a run.
TEST_F(StaleKeys, TheCipherFileHiddenByAMountOverItIsNotWritten) {
  for (const char* coverText : {"cover:", ""}) {
    const std::string cover = write("cover.txt", coverText);
    cipher = write("cipher.txt", "");
    ASSERT_EQ(encrypt65(), "2790+");
    ASSERT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_OK);
    ScopedMount mount(cover, cipher);
    if (!mount.mounted()) GTEST_SKIP() << mount.reason();
    EXPECT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_FAILED) << coverText;
    EXPECT_EQ(readFile(cover), coverText);
    releasefiles();
    ASSERT_TRUE(mount.unmount());
    EXPECT_EQ(readFile(cipher), "2790+\r\n") << coverText;
  }
}

}  // namespace
}  // namespace engine::testing
