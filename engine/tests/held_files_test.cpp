// What the engine holds open between calls, and when it lets go: at the end of each line and at
// releasefiles, so that the volume of a cipher file or a key can be unmounted.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "encryptdecrypt.h"
#include "held_files.h"
#include "key_files_fixture.h"
#include "scoped_mount.h"

namespace engine::testing {
namespace {

class HeldFiles : public KeyFilesTest {
 protected:
  void SetUp() override { key = writeKey(tableKey("textbook")); }
  // A run of an encryption and a decryption as the program makes them.
  void useEverything(const std::string& cipher) {
    ASSERT_EQ(encryptmsg(65, key.e.c_str(), key.n.c_str(), cipher.c_str()), ENCRYPTDECRYPT_OK);
    ASSERT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_OK);
    ASSERT_EQ(decryptmsg("2790", key.d.c_str(), key.n.c_str()), 65);
  }

  KeyPaths key;
};

TEST_F(HeldFiles, ReleasefilesLetsGoOfTheCipherFileTheKeysAndTheirFolders) {
  const std::string cipher = write("cipher.txt", "");
  useEverything(cipher);
  // Within a line the cipher file stays open, so that the check below can see a release.
  ASSERT_EQ(encryptmsg(65, key.e.c_str(), key.n.c_str(), cipher.c_str()), ENCRYPTDECRYPT_OK);
  ASSERT_FALSE(descriptorsInto(folder.path()).empty());
  ASSERT_GT(watchesInto(folder.path()), 0u);
  EXPECT_EQ(releasefiles(), ENCRYPTDECRYPT_OK);
  EXPECT_EQ(heldInto(folder.path()), "");
  // The next run opens everything afresh.
  write("cipher.txt", "");
  useEverything(cipher);
  EXPECT_EQ(readFile(cipher), "2790+\r\n");
  EXPECT_EQ(releasefiles(), ENCRYPTDECRYPT_OK);
  EXPECT_EQ(heldInto(folder.path()), "");
}

// The end of a line lets go of the cipher file: between lines no descriptor of it is held, and
// the key files are read and closed within each call.
TEST_F(HeldFiles, NothingIsOpenInTheFolderBetweenLines) {
  const std::string cipher = write("cipher.txt", "");
  for (int line = 0; line < 3; ++line) {
    useEverything(cipher);
    EXPECT_EQ(descriptorsInto(folder.path()), std::vector<std::string>{}) << "line " << line;
  }
  EXPECT_EQ(readFile(cipher), "2790+\r\n2790+\r\n2790+\r\n");
  releasefiles();
}

TEST_F(HeldFiles, AVolumeCanBeUnmountedOnceALineEnds) {
  std::filesystem::create_directory(folder / "volume");
  std::filesystem::create_directory(folder / "mounted");
  ScopedMount mount(folder / "volume", folder / "mounted");
  if (!mount.mounted()) GTEST_SKIP() << mount.reason();
  const std::string e = write("mounted/e.txt", "17\n");
  const std::string n = write("mounted/n.txt", "3233\n");
  const std::string cipher = write("mounted/cipher.txt", "");
  ASSERT_EQ(encryptmsg(65, e.c_str(), n.c_str(), cipher.c_str()), ENCRYPTDECRYPT_OK);
  EXPECT_FALSE(mount.unmount()) << "the cipher file is held within the line";
  ASSERT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_OK);
  EXPECT_TRUE(mount.unmount()) << "still busy after the line's end";
  EXPECT_EQ(readFile(folder / "volume/cipher.txt"), "2790+\r\n");
}

}  // namespace
}  // namespace engine::testing
