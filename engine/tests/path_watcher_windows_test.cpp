// Which changes break a path's watch on Windows, where the notices are of folders' entries, and
// which paths are not watched at all.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "os/notices/path_watcher.h"
#include "temporary_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;
using testing::writeFile;

struct Change {
  const char* name;
  std::function<void(const fs::path& folder)> apply;
  bool breaksContents;
  bool breaksIdentity;
};

// folder/a/b/file.txt beside folder/a/b/other.txt, watched for each change in a scene of its own.
TEST(WindowsPathWatch, BreaksOnlyForChangesThatConcernThePath) {
  const Change changes[] = {
      {"write to the file",
       [](auto& f) { std::ofstream(f / "a/b/file.txt", std::ios::app) << "1"; }, true, false},
      {"empty the file", [](auto& f) { fs::resize_file(f / "a/b/file.txt", 0); }, true, false},
      {"make the file read-only",
       [](auto& f) { fs::permissions(f / "a/b/file.txt", fs::perms::owner_read); }, true, true},
      {"rename the file away", [](auto& f) { fs::rename(f / "a/b/file.txt", f / "a/b/old.txt"); },
       true, true},
      {"delete the file", [](auto& f) { fs::remove(f / "a/b/file.txt"); }, true, true},
      {"rename another file over it",
       [](auto& f) { fs::rename(f / "a/b/other.txt", f / "a/b/file.txt"); }, true, true},
      {"rename its folder", [](auto& f) { fs::rename(f / "a/b", f / "a/x"); }, true, true},
      {"rename the folder above", [](auto& f) { fs::rename(f / "a", f / "y"); }, true, true},
      {"write to another file", [](auto& f) { writeFile(f / "a/b/other.txt", "23\n"); }, false,
       false},
      {"create and delete another file",
       [](auto& f) {
         writeFile(f / "a/b/new.txt", "");
         fs::remove(f / "a/b/new.txt");
       },
       false, false},
      {"rename another file", [](auto& f) { fs::rename(f / "a/b/other.txt", f / "a/b/o.txt"); },
       false, false},
      {"make a folder beside its folder", [](auto& f) { fs::create_directory(f / "a/c"); }, false,
       false},
  };
  PathWatcher watcher{openChangeNotices()};
  for (const Change& change : changes) {
    for (const WatchedFor what : {WatchedFor::contents, WatchedFor::identity}) {
      TemporaryFolder scene;
      fs::create_directories(scene / "a/b");
      writeFile(scene / "a/b/file.txt", "17\n");
      writeFile(scene / "a/b/other.txt", "19\n");
      PathWatch watch = watcher.watch((scene / "a/b/file.txt").string(), what);
      ASSERT_TRUE(watch.intact()) << change.name;
      change.apply(scene.path());
      const bool breaks =
          what == WatchedFor::contents ? change.breaksContents : change.breaksIdentity;
      EXPECT_EQ(watch.intact(), !breaks)
          << change.name << (what == WatchedFor::contents ? ", contents" : ", identity");
      EXPECT_FALSE(watch.opened()) << "Windows tells of no opens";
      watch = PathWatch();  // before the scene goes, which the watch's folders would hold up
      if (fs::exists(scene / "a/b/file.txt")) {
        fs::permissions(scene / "a/b/file.txt", fs::perms::owner_all);
      }
    }
  }
}

TEST(WindowsPathWatch, LeavesAPathUnwatchedWhereNoticesWouldNotBeExact) {
  TemporaryFolder folder;
  fs::create_directories(folder / "a/b");
  writeFile(folder / "a/b/file.txt", "17\n");
  struct Case {
    const char* name;
    std::string path;
    bool worthArming;
  };
  const Case cases[] = {
      {"relative", "a/b/file.txt", false},
      {"through ..", (folder / "a/b/../b/file.txt").string(), false},
      {"a file where a folder should be", (folder / "a/b/file.txt/x").string(), false},
      {"a missing file", (folder / "a/b/missing.txt").string(), true},
      {"a missing folder", (folder / "a/missing/file.txt").string(), true},
  };
  PathWatcher watcher{openChangeNotices()};
  for (const Case& test : cases) {
    const PathWatch watch = watcher.watch(test.path, WatchedFor::contents);
    EXPECT_FALSE(watch.intact()) << test.name;
    EXPECT_EQ(watch.worthArming(), test.worthArming) << test.name;
  }
  EXPECT_TRUE(watcher.watch((folder / "a/./b//file.txt").string(), WatchedFor::contents).intact());
  PathWatcher withoutNotices{SystemFile()};
  const PathWatch unwatched =
      withoutNotices.watch((folder / "a/b/file.txt").string(), WatchedFor::contents);
  EXPECT_FALSE(unwatched.intact());
  EXPECT_FALSE(unwatched.worthArming());
}

// Names are compared as Windows compares them: a path in other letter case names the same entries.
TEST(WindowsPathWatch, MatchesNamesWithoutRegardToCase) {
  TemporaryFolder folder;
  fs::create_directories(folder / "Keys");
  writeFile(folder / "Keys/E.txt", "17\n");
  PathWatcher watcher{openChangeNotices()};
  const PathWatch watch = watcher.watch((folder / "keys/e.TXT").string(), WatchedFor::identity);
  ASSERT_TRUE(watch.intact());
  fs::rename(folder / "Keys/E.txt", folder / "Keys/old.txt");
  EXPECT_FALSE(watch.intact());
}

// A watch let go while its folders' reads are under way, and another path's notices after it.
TEST(WindowsPathWatch, ReleasedWatchesLeaveTheOthersWorking) {
  TemporaryFolder folder;
  writeFile(folder / "e.txt", "17\n");
  writeFile(folder / "n.txt", "3233\n");
  PathWatcher watcher{openChangeNotices()};
  PathWatch n = watcher.watch((folder / "n.txt").string(), WatchedFor::contents);
  {
    const PathWatch e = watcher.watch((folder / "e.txt").string(), WatchedFor::contents);
    ASSERT_TRUE(e.intact());
    writeFile(folder / "other.txt", "1\n");  // completes the reads of both
  }
  ASSERT_TRUE(n.intact());
  writeFile(folder / "n.txt", "3234\n");
  EXPECT_FALSE(n.intact());
}

}  // namespace
}  // namespace engine
