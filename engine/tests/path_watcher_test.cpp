// Which changes break a path's watch, and which paths are not watched at all.

#include "os/notices/path_watcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "checking_modes.h"
#include "path_changes.h"
#include "scoped_mount.h"
#include "temporary_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;
using testing::trustsNoFileSystem;
using testing::writeFile;

// folder/a/b/file.txt beside folder/a/b/other.txt.
class PathWatchTest : public ::testing::Test {
 protected:
  // A failed assertion or a skip here keeps the test body from running, so each test may count on
  // a local folder and both files.
  void SetUp() override {
    const std::optional<FileSystemKind> kind = fileSystemKindAt(folder.path().c_str());
    ASSERT_TRUE(kind);
    if (!isLocalFileSystem(*kind)) GTEST_SKIP() << "the temporary folder is not local";
    fs::create_directories(folder / "a/b");
    writeFile(file(), "17\n");
    writeFile(folder / "a/b/other.txt", "19\n");
  }
  fs::path file() const { return folder / "a/b/file.txt"; }

  // Declared before the watcher, so it is destroyed after it: the watcher is gone when the folder
  // is removed.
  TemporaryFolder folder;
  PathWatcher watcher{openChangeNotices()};
};

TEST_F(PathWatchTest, BreaksOnlyForChangesThatConcernThePath) {
  // Owner_all less owner_exec leaves read and write, 0700 becoming 0600, which stops lookups
  // inside a/b until the callback below restores it.
  const fs::perms writable = fs::perms::owner_all;
  std::vector<testing::PathChange> changes = testing::changesEverySystemTells();
  changes.insert(
      changes.end(),
      {
          {"change its folder's permissions",
           [&](auto& f) { fs::permissions(f / "a/b", writable & ~fs::perms::owner_exec); }, true,
           true},
          // A writer through a shared mapping opens the file before it changes it without a
          // notice.
          {"open and read the file", [](auto& f) { testing::readFile(f / "a/b/file.txt"); }, true,
           false},
          {"rewrite the file through a shared mapping, kept open",
           [](auto& f) { testing::MappingWriter(f / "a/b/file.txt").rewrite("23\n"); }, true,
           false},
      });
  testing::expectBreaksAsListed(watcher, changes, [&](PathWatch&, const fs::path& scene) {
    // The rows that rename a/b or a leave nothing at this path, and permissions would throw on it.
    if (fs::exists(scene / "a/b")) fs::permissions(scene / "a/b", writable);
  });
}

TEST_F(PathWatchTest, LeavesAPathUnwatchedWhereNoticesWouldNotBeExact) {
  // Both links lead to the existing file.txt, so the refusal is for the link itself, whether it
  // stands for a folder or for the file.
  fs::create_directory_symlink(folder / "a", folder / "link");
  fs::create_symlink(file(), folder / "a/b/link.txt");
  std::vector<testing::UnwatchedPath> paths = testing::pathsNoSystemWatches(folder.path());
  paths.push_back({"a folder that is a link", (folder / "link/b/file.txt").string(), false});
  paths.push_back({"a file that is a link", (folder / "a/b/link.txt").string(), false});
  testing::expectUnwatched(watcher, paths, folder.path());
}

TEST_F(PathWatchTest, LeavesEveryPathUnwatchedWithoutNoticesOrATrustedFileSystem) {
  // An empty SystemFile gives this watcher no source of notices; the other has one but is told to
  // trust no file system. Either lack must also make worthArming false, unlike a missing file, for
  // which a later stat may help.
  PathWatcher withoutNotices{SystemFile()};
  PathWatcher trustingNothing{openChangeNotices(), trustsNoFileSystem};
  for (PathWatcher* other : {&withoutNotices, &trustingNothing}) {
    const PathWatch watch = other->watch(file(), WatchedFor::contents);
    EXPECT_FALSE(watch.intact());
    EXPECT_FALSE(watch.worthArming());
  }
}

TEST_F(PathWatchTest, KeepsTheFoldersThatAnotherPathStillWatches) {
  const PathWatch kept = watcher.watch(file(), WatchedFor::contents);
  // The returned watch is discarded at the end of the statement. Both paths run through a and a/b,
  // so releasing this one must not stop the notices that the kept watch needs for the rename
  // below.
  watcher.watch(folder / "a/b/other.txt", WatchedFor::contents);  // armed and removed at once
  ASSERT_TRUE(kept.intact());
  fs::rename(folder / "a", folder / "y");
  EXPECT_FALSE(kept.intact());
}

TEST_F(PathWatchTest, ReadsNoticesOncePerCall) {
  const PathWatch watch = watcher.watch(file(), WatchedFor::contents);
  {
    // Within one call scope the answer stays as it was, even after a write. The inner braces end
    // this scope before the next begins, and only then is the write noticed.
    const PathWatcher::CallScope call(watcher);
    writeFile(file(), "23\n");
    EXPECT_TRUE(watch.intact());
  }
  const PathWatcher::CallScope next(watcher);
  EXPECT_FALSE(watch.intact());
}

// A mount anywhere, even one that no watched path crosses: the mount table tells that it changed,
// not where.
TEST_F(PathWatchTest, BreaksEveryWatchWhenTheMountTableChanges) {
  fs::create_directories(folder / "elsewhere/target");
  const PathWatch watch = watcher.watch(file(), WatchedFor::contents);
  ASSERT_TRUE(watch.intact());
  testing::ScopedMount mount(folder / "a", folder / "elsewhere/target");
  if (!mount.mounted()) GTEST_SKIP() << mount.reason();
  EXPECT_FALSE(watch.intact());
  // A broken watch does not recover, so a new one is needed to show that unmounting breaks watches
  // too.
  const PathWatch again = watcher.watch(file(), WatchedFor::contents);
  ASSERT_TRUE(again.intact());
  ASSERT_TRUE(mount.unmount());
  EXPECT_FALSE(again.intact());
}

TEST_F(PathWatchTest, BreaksEveryWatchWhenNoticesWereLost) {
  std::ifstream limitFile("/proc/sys/fs/inotify/max_queued_events");
  long limit = 0;
  // Bounds the work: the loop makes about as many renames as the limit, here at most some 131072.
  if (!(limitFile >> limit) || limit > (1 << 17)) GTEST_SKIP() << "queue limit unknown or large";
  const PathWatch watch = watcher.watch(file(), WatchedFor::contents);
  ASSERT_TRUE(watch.intact());
  // Two notices a rename, of a file whose notices would not break the watch: twice as many as the
  // queue holds.
  for (long pair = 0; pair <= limit / 2; ++pair) {
    // Moving the file there and back restores its name for the next round, and the alternating
    // names keep inotify from merging equal neighbouring events. With a limit of 16384, 8193
    // rounds make 16386 renames and 32772 notices. Asking intact() inside the loop would read the
    // notices and keep the queue from filling.
    fs::rename(folder / "a/b/other.txt", folder / "a/b/moved.txt");
    fs::rename(folder / "a/b/moved.txt", folder / "a/b/other.txt");
  }
  // A lost notice might have concerned file.txt, so the watch can no longer vouch for it.
  EXPECT_FALSE(watch.intact());
}

}  // namespace
}  // namespace engine
