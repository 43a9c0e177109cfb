// Files written through a symbolic link that another user planted in a sticky folder that
// everyone may write to (/tmp, say): the engine follows a link exactly where the kernel would
// follow it for this process (fs.protected_symlinks), so that no one can lead a key or a cipher
// file onto a file of the caller's that the caller's own shell could not write through the link.
// Links owned by another user are made with lchown, which needs root; elsewhere those cases skip.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "encryptdecrypt.h"
#include "key_files_fixture.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

constexpr uid_t anotherUser = 12345;

struct LinkScene {
  const char* name;
  mode_t folderMode;
  bool folderOfAnotherUser;
  bool linkOfAnotherUser;
};

// Each with what the kernel decides for it: the engine must decide the same.
const LinkScene scenes[] = {
    {"another user's link in a sticky folder for everyone", 01777, false, true},
    {"the caller's own link in a sticky folder for everyone", 01777, false, false},
    {"the folder owner's link in its sticky folder for everyone", 01777, true, true},
    {"another user's link in a folder for everyone, not sticky", 0777, false, true},
    {"another user's link in a sticky folder only its group may write to", 01775, false, true},
};

constexpr const char* protectedSymlinks = "/proc/sys/fs/protected_symlinks";

std::string settingOf(const char* path) {
  std::ifstream setting(path);
  std::string value;
  setting >> value;
  return value;
}

// The kernel's setting as the test asks for it, and as it was again afterwards. The setting
// holds for the whole machine; "1" is what Debian sets.
class ScopedSetting {
 public:
  ScopedSetting(const char* path, const std::string& value)
      : path_(path), before_(settingOf(path)) {
    std::ofstream(path_) << value << "\n";
    held_ = settingOf(path_) == value;
  }
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;
  ~ScopedSetting() {
    if (!before_.empty()) std::ofstream(path_) << before_ << "\n";
  }
  bool held() const { return held_; }

 private:
  const char* path_;
  std::string before_;
  bool held_ = false;
};

struct Writer {
  const char* name;
  std::function<int(const std::string& folder, const std::string& link)> write;
};

const Writer writers[] = {
    {"calcn",
     [](const std::string& folder, const std::string& link) {
       return calcn((folder + "/pq.txt").c_str(), link.c_str());
     }},
    {"calcdfrome",
     [](const std::string& folder, const std::string& link) {
       return calcdfrome((folder + "/pq.txt").c_str(), (folder + "/e.txt").c_str(), link.c_str());
     }},
    {"findprime",
     [](const std::string&, const std::string& link) { return findprime(16, link.c_str()); }},
    {"encryptmsg",
     [](const std::string& folder, const std::string& link) {
       return encryptmsg('a', (folder + "/e.txt").c_str(), (folder + "/n.txt").c_str(),
                         link.c_str());
     }},
};

class ProtectedLinks : public KeyFilesTest {
 protected:
  void SetUp() override {
    write("pq.txt", "61\n53\n");
    write("e.txt", "17\n");
    write("n.txt", "3233\n");
    fs::create_directory(folder / "private");
  }

  void checkEveryScene(const std::string& setting);
};

TEST_F(ProtectedLinks, AreFollowedExactlyWhereTheKernelFollowsThem) {
  for (const char* setting : {"1", "0"}) {
    const ScopedSetting kernel(protectedSymlinks, setting);
    if (!kernel.held()) GTEST_SKIP() << "fs.protected_symlinks cannot be set here";
    checkEveryScene(setting);
  }
}

void ProtectedLinks::checkEveryScene(const std::string& setting) {
  for (const LinkScene& scene : scenes) {
    for (const Writer& writer : writers) {
      const std::string what =
          std::string(writer.name) + ", " + scene.name + ", fs.protected_symlinks=" + setting;
      const std::string place = setting + "-" + std::to_string(&scene - scenes) + "-" + writer.name;
      const fs::path shared = folder / ("shared-" + place);
      fs::create_directory(shared);
      ASSERT_EQ(::chmod(shared.c_str(), scene.folderMode), 0);
      const uid_t owner = scene.folderOfAnotherUser ? anotherUser : ::geteuid();
      ASSERT_EQ(::chown(shared.c_str(), owner, static_cast<gid_t>(-1)), 0) << what;
      const fs::path target = folder / "private" / (place + ".txt");
      writeFile(target, "");
      const fs::path link = shared / "planted.txt";
      fs::create_symlink(target, link);
      if (scene.linkOfAnotherUser) {
        ASSERT_EQ(::lchown(link.c_str(), anotherUser, anotherUser), 0) << what;
      }
      // The kernel's own answer: whether this process may open the file through the link.
      const int opened = ::open(link.c_str(), O_WRONLY | O_CLOEXEC);
      const bool kernelFollows = opened >= 0;
      if (opened >= 0) ::close(opened);
      ASSERT_TRUE(kernelFollows || errno == EACCES) << what << ": " << errno;
      EXPECT_EQ(kernelFollows, setting == "0" || &scene != &scenes[0]) << what;

      const int result = writer.write(folder.path().string(), link.string());
      EXPECT_EQ(result == ENCRYPTDECRYPT_OK, kernelFollows) << what;
      const std::string description = lastFailure();
      // The kernel itself refuses the cipher file's open; the key writers say which link.
      if (!kernelFollows && std::string(writer.name) != "encryptmsg") {
        EXPECT_NE(description.find("\"" + link.string() + "\" is not followed"), std::string::npos)
            << what << ": " << description;
      }
      EXPECT_EQ(readFile(target).empty(), !kernelFollows) << what;
      EXPECT_TRUE(fs::is_symlink(link)) << what;
      EXPECT_EQ(TemporaryFolder::namesIn(shared), std::vector<std::string>{"planted.txt"}) << what;
      releasefiles();
    }
  }
}

}  // namespace
}  // namespace engine::testing
