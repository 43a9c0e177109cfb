// Drive-letter paths reach the same files as native ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "encryptdecrypt.h"
#include "key_files_fixture.h"

namespace engine::testing {
namespace {

// "c:" followed by the native absolute path, with "\" or "/" between the folders.
std::string onDriveC(const std::string& native, char separator) {
  std::string path = "c:" + native;
  std::replace(path.begin(), path.end(), '/', separator);
  return path;
}

class DrivePaths : public KeyFilesTest, public ::testing::WithParamInterface<char> {};

TEST_P(DrivePaths, ReachTheFilesOnDriveC) {
  const char separator = GetParam();
  const KeyPaths native = writeKey(tableKey("textbook"));
  const std::string e = onDriveC(native.e, separator);
  const std::string d = onDriveC(native.d, separator);
  const std::string n = onDriveC(native.n, separator);
  const std::string cipher = onDriveC(pathOf("cipher.txt"), separator);
  ASSERT_EQ(encryptmsg(65, e.c_str(), n.c_str(), cipher.c_str()), ENCRYPTDECRYPT_OK);
  ASSERT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_OK);
  EXPECT_EQ(readFile(pathOf("cipher.txt")), "2790+\r\n");
  EXPECT_EQ(decryptmsg("2790", d.c_str(), n.c_str()), 65);

  const std::string pq = onDriveC(native.pq, separator);
  ASSERT_EQ(calcn(pq.c_str(), onDriveC(pathOf("n-out.txt"), separator).c_str()), ENCRYPTDECRYPT_OK);
  ASSERT_EQ(calcdfrome(pq.c_str(), e.c_str(), onDriveC(pathOf("d-out.txt"), separator).c_str()),
            ENCRYPTDECRYPT_OK);
  EXPECT_EQ(readFile(pathOf("n-out.txt")), "3233\n");
  EXPECT_EQ(readFile(pathOf("d-out.txt")), "2753\n");
}

INSTANTIATE_TEST_SUITE_P(Separators, DrivePaths, ::testing::Values('\\', '/'));

}  // namespace
}  // namespace engine::testing
