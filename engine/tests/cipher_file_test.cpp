// Appending to the cipher file through encryptmsg and putenter.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "encryptdecrypt.h"
#include "key_files_fixture.h"

namespace engine::testing {
namespace {

class CipherFile : public KeyFilesTest {
 protected:
  void SetUp() override { key = writeKey(tableKey("textbook")); }
  int16_t encrypt65(const std::string& cipher) {
    return encryptmsg(65, key.e.c_str(), key.n.c_str(), cipher.c_str());
  }

  KeyPaths key;
};

TEST_F(CipherFile, AppendsTokensAndLineBreaksToWhatIsThere) {
  const std::string cipher = write("cipher.txt", "1+\r\n");
  ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  ASSERT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_OK);
  ASSERT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_OK);
  ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  EXPECT_EQ(readFile(cipher), "1+\r\n2790+\r\n\r\n2790+");
}

TEST_F(CipherFile, StartsAgainInAFileDeletedBetweenTwoCalls) {
  const std::string cipher = write("cipher.txt", "");
  ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  std::filesystem::remove(cipher);
  ASSERT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_OK);
  ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  EXPECT_EQ(readFile(cipher), "\r\n2790+");
}

TEST_F(CipherFile, WritesAtTheStartOfAFileEmptiedBetweenTwoCalls) {
  const std::string cipher = write("cipher.txt", "");
  ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  ASSERT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_OK);
  std::filesystem::resize_file(cipher, 0);
  ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  EXPECT_EQ(readFile(cipher), "2790+");
}

TEST_F(CipherFile, FollowsThePathToAFileThatReplacedTheOldOne) {
  const std::string cipher = write("cipher.txt", "");
  ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  std::filesystem::rename(cipher, pathOf("old.txt"));
  write("cipher.txt", "new:");
  ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  EXPECT_EQ(readFile(cipher), "new:2790+");
  EXPECT_EQ(readFile(pathOf("old.txt")), "2790+");
}

TEST_F(CipherFile, SwitchesBetweenFilesAndBack) {
  const std::string first = write("first.txt", "");
  const std::string second = write("second.txt", "");
  for (const std::string* cipher : {&first, &second, &first}) {
    ASSERT_EQ(encrypt65(*cipher), ENCRYPTDECRYPT_OK);
  }
  EXPECT_EQ(readFile(first), "2790+2790+");
  EXPECT_EQ(readFile(second), "2790+");
}

TEST_F(CipherFile, FailsWhereNoFileCanBeAppendedTo) {
  write("plain", "not a folder");
  std::filesystem::create_directory(folder / "folder");
  for (const std::string& cipher : {pathOf("missing/cipher.txt"), pathOf("plain/cipher.txt"),
                                    pathOf("folder"), std::string()}) {
    EXPECT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_FAILED) << cipher;
    EXPECT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_FAILED) << cipher;
  }
  EXPECT_EQ(putenter(nullptr), ENCRYPTDECRYPT_FAILED);
  EXPECT_EQ(folder.names(),
            (std::vector<std::string>{"folder", "plain", "textbook-d.txt", "textbook-e.txt",
                                      "textbook-n.txt", "textbook-pq.txt"}));
}

TEST_F(CipherFile, RefusesAFifoWithoutWaitingForAReader) {
  ASSERT_EQ(::mkfifo(pathOf("fifo").c_str(), 0600), 0);
  EXPECT_EQ(putenter(pathOf("fifo").c_str()), ENCRYPTDECRYPT_FAILED);
}

}  // namespace
}  // namespace engine::testing
