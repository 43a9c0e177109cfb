#include "keyfiles/key_file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "temporary_folder.h"

namespace engine {
namespace {

using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;

mode_t permissionsOf(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  return status.st_mode & 07777;
}

// Sets the process's umask for the scope of a test.
class Umask {
 public:
  explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
  ~Umask() { ::umask(previous_); }

 private:
  mode_t previous_;
};

TEST(KeyFileWriter, WritesTheNumberInDecimalWithALineBreak) {
  TemporaryFolder folder;
  ASSERT_TRUE(
      writeKeyFile(folder / "n.txt", mpz_class("0xffffffffffffffffffff", 0), Secrecy::shared));
  EXPECT_EQ(readFile(folder / "n.txt"), "1208925819614629174706175\n");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"n.txt"});
}

TEST(KeyFileWriter, CreatesSecretFilesForTheOwnerOnlyWhateverTheUmask) {
  TemporaryFolder folder;
  const Umask open(0);
  ASSERT_TRUE(writeKeyFile(folder / "d.txt", 2753, Secrecy::secret));
  EXPECT_EQ(permissionsOf(folder / "d.txt"), 0600u);
  ASSERT_TRUE(writeKeyFile(folder / "n.txt", 3233, Secrecy::shared));
  EXPECT_EQ(permissionsOf(folder / "n.txt"), 0666u);
}

TEST(KeyFileWriter, ReplacesAnOpenFileWithASecretOne) {
  TemporaryFolder folder;
  const Umask usual(022);
  writeFile(folder / "d.txt", "an older, longer text\n");
  ASSERT_EQ(permissionsOf(folder / "d.txt"), 0644u);
  ASSERT_TRUE(writeKeyFile(folder / "d.txt", 2753, Secrecy::secret));
  EXPECT_EQ(readFile(folder / "d.txt"), "2753\n");
  EXPECT_EQ(permissionsOf(folder / "d.txt"), 0600u);
}

TEST(KeyFileWriter, TakesTheLongestNameThatTheFolderAllows) {
  TemporaryFolder folder;
  const std::string name(255, 'n');
  ASSERT_TRUE(writeKeyFile(folder / name, 3233, Secrecy::shared));
  EXPECT_EQ(folder.names(), std::vector<std::string>{name});
}

TEST(KeyFileWriter, FailsWithoutATraceWhereTheFileCannotBePlaced) {
  TemporaryFolder folder;
  writeFile(folder / "plain", "not a folder\n");
  std::filesystem::create_directory(folder / "taken");
  writeFile(folder / "taken" / "inside", "x");
  for (const auto& target : {folder / "missing" / "n.txt", folder / "plain" / "n.txt",
                             folder / "taken", folder.path() / ""}) {
    EXPECT_FALSE(writeKeyFile(target, 3233, Secrecy::secret)) << target;
  }
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"plain", "taken"}));
  EXPECT_EQ(readFile(folder / "plain"), "not a folder\n");
}

}  // namespace
}  // namespace engine
