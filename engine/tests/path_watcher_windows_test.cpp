// Which changes break a path's watch on Windows, where the notices are of folders' entries, and
// which paths are not watched at all.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "os/notices/path_watcher.h"
#include "path_changes.h"
#include "temporary_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;
using testing::writeFile;

// Windows completes a folder's read as the change is made; Wine fills a read's notices in only
// when the thread next calls its server, which a call of the engine may not do. A mark of the
// test's own, watched after the change and then removed, is told of after the change: once the
// mark's watch breaks, every notice of the change has been read. The mark is in a folder of its
// own, whose notices no watch of the test's files hears.
void waitUntilTold(PathWatcher& watcher) {
  static const TemporaryFolder marks;
  const fs::path mark = marks / "told.mark";
  writeFile(mark, "");
  const PathWatch watch = watcher.watch(mark.string(), WatchedFor::identity);
  ASSERT_TRUE(watch.intact()) << "the mark is watched";
  fs::remove(mark);
  // An alertable wait is such a call: Wine delivers there what it holds for the thread.
  while (watch.intact()) SleepEx(0, TRUE);
}

// Windows tells nothing of opens, and a watch holds its folders, which must go before the scene.
TEST(WindowsPathWatch, BreaksOnlyForChangesThatConcernThePath) {
  PathWatcher watcher{openChangeNotices()};
  testing::expectBreaksAsListed(
      watcher, testing::changesEverySystemTells(),
      [](PathWatch& watch, const fs::path& scene) {
        EXPECT_FALSE(watch.opened()) << "Windows tells of no opens";
        watch = PathWatch();
        if (fs::exists(scene / "a/b/file.txt")) {
          fs::permissions(scene / "a/b/file.txt", fs::perms::owner_all);
        }
      },
      [&](const fs::path&) { waitUntilTold(watcher); });
}

TEST(WindowsPathWatch, LeavesAPathUnwatchedWhereNoticesWouldNotBeExact) {
  TemporaryFolder folder;
  fs::create_directories(folder / "a/b");
  writeFile(folder / "a/b/file.txt", "17\n");
  PathWatcher watcher{openChangeNotices()};
  testing::expectUnwatched(watcher, testing::pathsNoSystemWatches(folder.path()), folder.path());
  PathWatcher withoutNotices{SystemFile()};
  const PathWatch unwatched =
      withoutNotices.watch((folder / "a/b/file.txt").string(), WatchedFor::contents);
  EXPECT_FALSE(unwatched.intact());
  EXPECT_FALSE(unwatched.worthArming());
}

// A key file's watch looks at the file's own status once it is older than a few seconds, not at
// the folder's notices of sizes and write times: appends to another file beside it leave it
// intact, and a write to the file itself breaks it, whatever its age.
TEST(WindowsPathWatch, AKeyFilesWatchIgnoresAppendsBesideItAndSeesItsOwnWrites) {
  TemporaryFolder folder;
  writeFile(folder / "e.txt", "17\n");
  PathWatcher watcher{openChangeNotices()};
  const PathWatch fresh = watcher.watch((folder / "e.txt").string(), WatchedFor::contents);
  ASSERT_TRUE(fresh.intact());
  writeFile(folder / "e.txt", "18\n");
  waitUntilTold(watcher);
  EXPECT_FALSE(fresh.intact()) << "a new file's write";
  fs::last_write_time(folder / "e.txt",
                      fs::last_write_time(folder / "e.txt") - std::chrono::hours(1));
  const PathWatch key = watcher.watch((folder / "e.txt").string(), WatchedFor::contents);
  ASSERT_TRUE(key.intact());
  for (int append = 0; append < 3; ++append) {
    std::ofstream(folder / "cipher.txt", std::ios::app) << "2790+";
    waitUntilTold(watcher);
    EXPECT_TRUE(key.intact()) << "append " << append;
  }
  writeFile(folder / "e.txt", "19\n");  // the same size, a new time
  EXPECT_FALSE(key.intact());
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
  waitUntilTold(watcher);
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
  waitUntilTold(watcher);
  EXPECT_FALSE(n.intact());
}

}  // namespace
}  // namespace engine
