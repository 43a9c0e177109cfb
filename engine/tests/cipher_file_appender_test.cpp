// The cipher file's appender on its own: where its appends land when the path changes between
// them, with and without watches.

#include "cipherfile/cipher_file_appender.h"

#include <gtest/gtest.h>
#include <sys/vfs.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "checking_modes.h"
#include "temporary_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::Checking;
using testing::CheckingModeTest;
using testing::nameOf;
using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;

class CipherFileAppenderTest : public CheckingModeTest {
 protected:
  CipherFileAppender appender{watcher.get()};
};

INSTANTIATE_TEST_SUITE_P(, CipherFileAppenderTest,
                         ::testing::Values(Checking::byStat, Checking::byWatch,
                                           Checking::byStatForUntrustedFileSystem),
                         nameOf);

TEST_P(CipherFileAppenderTest, KeepsItsFileThroughItsOwnAppendsAndEmptying) {
  const fs::path cipher = folder / "cipher.txt";
  writeFile(cipher, "");
  for (const char* text : {"1+", "2+"}) ASSERT_TRUE(appender.append(cipher, text));
  fs::resize_file(cipher, 0);
  for (const char* text : {"3+", "\r\n"}) ASSERT_TRUE(appender.append(cipher, text));
  EXPECT_EQ(readFile(cipher), "3+\r\n");
  // A stat before each append but the first, unless watched.
  EXPECT_EQ(appender.pathChecks(), watched() ? 0u : 3u);
}

TEST_P(CipherFileAppenderTest, CreatesAMissingFileAndKeepsIt) {
  const fs::path cipher = folder / "cipher.txt";
  for (const char* text : {"1+", "2+", "3+", "4+"}) ASSERT_TRUE(appender.append(cipher, text));
  EXPECT_EQ(readFile(cipher), "1+2+3+4+");
  // Watched from the second append on, once there is a file to watch.
  EXPECT_EQ(appender.pathChecks(), watched() ? 1u : 3u);
}

// Changes to folder/a/cipher.txt after "1+" was appended to it.
struct Change {
  const char* name;
  std::function<void(const fs::path& folder)> apply;
  const char* where;  // the file that the next append must reach
  const char* expected;
};

TEST_P(CipherFileAppenderTest, FollowsThePathWhereverItLeads) {
  const Change changes[] = {
      {"emptied", [](const fs::path& f) { fs::resize_file(f / "a/cipher.txt", 0); }, "a/cipher.txt",
       "2+"},
      {"deleted", [](const fs::path& f) { fs::remove(f / "a/cipher.txt"); }, "a/cipher.txt", "2+"},
      {"renamed away, a new file in its place",
       [](const fs::path& f) {
         fs::rename(f / "a/cipher.txt", f / "a/old.txt");
         writeFile(f / "a/cipher.txt", "new:");
       },
       "a/cipher.txt", "new:2+"},
      {"its folder renamed away, a new one in its place",
       [](const fs::path& f) {
         fs::rename(f / "a", f / "old");
         fs::create_directory(f / "a");
       },
       "a/cipher.txt", "2+"},
      {"replaced by a link to another file",
       [](const fs::path& f) {
         writeFile(f / "other.txt", "other:");
         fs::create_symlink(f / "other.txt", f / "a/link.txt");
         fs::rename(f / "a/link.txt", f / "a/cipher.txt");
       },
       "other.txt", "other:2+"},
  };
  for (const Change& change : changes) {
    TemporaryFolder scene;
    fs::create_directory(scene / "a");
    writeFile(scene / "a/cipher.txt", "");
    CipherFileAppender fresh(watcher.get());
    ASSERT_TRUE(fresh.append(scene / "a/cipher.txt", "1+")) << change.name;
    change.apply(scene.path());
    ASSERT_TRUE(fresh.append(scene / "a/cipher.txt", "2+")) << change.name;
    EXPECT_EQ(readFile(scene / change.where), change.expected) << change.name;
  }
}

TEST_P(CipherFileAppenderTest, FailsOnceItsFolderIsGone) {
  fs::create_directory(folder / "a");
  ASSERT_TRUE(appender.append(folder / "a/cipher.txt", "1+"));
  fs::rename(folder / "a", folder / "old");
  EXPECT_FALSE(appender.append(folder / "a/cipher.txt", "2+"));
  EXPECT_EQ(readFile(folder / "old/cipher.txt"), "1+");
}

// A link on the path leaves it to the stat, which follows the link wherever it leads.
TEST_P(CipherFileAppenderTest, FollowsALinkedFolderAtEveryAppend) {
  fs::create_directory(folder / "first");
  fs::create_directory(folder / "second");
  fs::create_directory_symlink(folder / "first", folder / "link");
  const fs::path cipher = folder / "link/cipher.txt";
  for (const char* text : {"1+", "2+"}) ASSERT_TRUE(appender.append(cipher, text));
  fs::create_directory_symlink(folder / "second", folder / "new-link");
  fs::rename(folder / "new-link", folder / "link");
  ASSERT_TRUE(appender.append(cipher, "3+"));
  EXPECT_EQ(readFile(folder / "first/cipher.txt"), "1+2+");
  EXPECT_EQ(readFile(folder / "second/cipher.txt"), "3+");
  EXPECT_EQ(appender.pathChecks(), 2u);
}

}  // namespace
}  // namespace engine
