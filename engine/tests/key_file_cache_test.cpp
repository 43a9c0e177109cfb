#include "keyfiles/key_file_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "call_counts.h"
#include "checking_modes.h"
#include "temporary_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::Checking;
using testing::CheckingModeTest;
using testing::nameOf;
using testing::TemporaryFolder;
using testing::writeFile;

// A clock far enough ahead that every file of the test looks long settled.
std::chrono::system_clock::time_point farFuture() {
  return std::chrono::system_clock::now() + std::chrono::hours(1);
}

void setModificationTime(const fs::path& path, const struct timespec& time) {
  const struct timespec times[2] = {time, time};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct timespec modificationTime(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  return status.st_mtim;
}

// A file whose modification time is decades old.
void writeSettledFile(const fs::path& path, const std::string& text) {
  writeFile(path, text);
  setModificationTime(path, {1'000'000'000, 0});
}

class KeyFileCacheTest : public CheckingModeTest {
 protected:
  KeyFileCache makeCache(std::size_t capacity, KeyFileCache::Clock clock) {
    return KeyFileCache(capacity, std::move(clock), watcher.get());
  }

  const testing::CountedCalls calls;
};

INSTANTIATE_TEST_SUITE_P(, KeyFileCacheTest,
                         ::testing::Values(Checking::byStat, Checking::byWatch,
                                           Checking::byStatForUntrustedFileSystem),
                         nameOf);

// The cases that only the stat decides.
class KeyFileCacheByStatTest : public KeyFileCacheTest {};
INSTANTIATE_TEST_SUITE_P(, KeyFileCacheByStatTest,
                         ::testing::Values(Checking::byStat,
                                           Checking::byStatForUntrustedFileSystem),
                         nameOf);

// The cases of an armed watch.
class KeyFileCacheByWatchTest : public KeyFileCacheTest {};
INSTANTIATE_TEST_SUITE_P(, KeyFileCacheByWatchTest, ::testing::Values(Checking::byWatch), nameOf);

TEST_P(KeyFileCacheTest, ReadsASettledFileOnce) {
  writeFile(folder / "e.txt", "17\n");
  KeyFileCache cache = makeCache(4, farFuture);
  const auto first = cache.load(folder / "e.txt");
  const auto second = cache.load(folder / "e.txt");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(calls.keyFileOpens(), 1u);
  // Checked by a stat at each use, unless watched: then only as the watch went up.
  EXPECT_EQ(calls.pathStats(), watched() ? 1u : 2u);
}

TEST_P(KeyFileCacheByStatTest, RereadsAFileChangedJustBeforeItWasRead) {
  writeFile(folder / "e.txt", "17\n");
  KeyFileCache cache = makeCache(4, std::chrono::system_clock::now);
  ASSERT_EQ(cache.load(folder / "e.txt")->front(), 17);
  // Same size, same inode and, on a coarse clock, the same time stamps.
  writeFile(folder / "e.txt", "19\n");
  ASSERT_NE(cache.load(folder / "e.txt"), nullptr);
  EXPECT_EQ(cache.load(folder / "e.txt")->front(), 19);
  EXPECT_EQ(calls.keyFileOpens(), 3u);
}

TEST_P(KeyFileCacheByWatchTest, ReadsAWatchedFileChangedJustBeforeItWasReadOnlyWhenItChanges) {
  writeFile(folder / "e.txt", "17\n");
  KeyFileCache cache = makeCache(4, std::chrono::system_clock::now);
  ASSERT_EQ(cache.load(folder / "e.txt")->front(), 17);
  ASSERT_EQ(cache.load(folder / "e.txt")->front(), 17);
  EXPECT_EQ(calls.keyFileOpens(), 1u);
  // Replaced by a new file: nobody opened the watched one.
  writeFile(folder / "new.txt", "19\n");
  fs::rename(folder / "new.txt", folder / "e.txt");
  ASSERT_EQ(cache.load(folder / "e.txt")->front(), 19);
  ASSERT_EQ(cache.load(folder / "e.txt")->front(), 19);
  EXPECT_EQ(calls.keyFileOpens(), 2u);
}

// A read cut short (memory running out) leaves nothing behind that a later use would trust: the
// replaced file's new numbers are read once the read can be made, never the old ones kept.
TEST_P(KeyFileCacheTest, AReadCutShortIsMadeAgainAtTheNextUse) {
  writeSettledFile(folder / "e.txt", "17\n");
  bool failNextRead = false;
  KeyFileCache cache = makeCache(4, [&] {
    if (std::exchange(failNextRead, false)) throw std::bad_alloc();
    return farFuture();
  });
  ASSERT_EQ(cache.load(folder / "e.txt")->front(), 17);
  writeSettledFile(folder / "new.txt", "19\n");
  fs::rename(folder / "new.txt", folder / "e.txt");
  failNextRead = true;
  EXPECT_THROW(cache.load(folder / "e.txt"), std::bad_alloc);
  const auto numbers = cache.load(folder / "e.txt");
  ASSERT_NE(numbers, nullptr);
  EXPECT_EQ(numbers->front(), 19);
}

// Whoever opens a watched key file may keep it mapped and write to it again with no notice: the
// file is checked by a stat at every use until the cache lets go.
TEST_P(KeyFileCacheByWatchTest, ChecksAFileOpenedWhileWatchedAtEveryUseUntilItLetsGo) {
  writeSettledFile(folder / "e.txt", "17\n");
  KeyFileCache cache = makeCache(4, farFuture);
  for (int use = 0; use < 2; ++use) ASSERT_EQ(cache.load(folder / "e.txt")->front(), 17);
  ASSERT_EQ(calls.pathStats(), 1u);
  {
    testing::MappingWriter writer(folder / "e.txt");
    ASSERT_EQ(cache.load(folder / "e.txt")->front(), 17);
    ASSERT_EQ(calls.pathStats(), 2u);
    writer.rewrite("19\n");
    EXPECT_EQ(cache.load(folder / "e.txt")->front(), 19);
    writer.rewrite("23\n");
    EXPECT_EQ(cache.load(folder / "e.txt")->front(), 23);
  }
  const std::uint64_t checks = calls.pathStats();
  ASSERT_EQ(cache.load(folder / "e.txt")->front(), 23);
  EXPECT_EQ(calls.pathStats(), checks + 1);
  cache.letGo();
  // Watched again: one stat as the watch goes up, none after it.
  for (int use = 0; use < 3; ++use) ASSERT_EQ(cache.load(folder / "e.txt")->front(), 23);
  EXPECT_EQ(calls.pathStats(), checks + 2);
}

TEST_P(KeyFileCacheTest, SeesARewriteThroughASharedMapping) {
  // Long settled, so that only the time that the mapping's write sets can tell.
  writeSettledFile(folder / "n.txt", "3233\n");
  KeyFileCache cache = makeCache(4, farFuture);
  for (int use = 0; use < 2; ++use) ASSERT_EQ(cache.load(folder / "n.txt")->front(), 3233);
  testing::rewriteThroughMapping(folder / "n.txt", "3599\n");
  EXPECT_EQ(cache.load(folder / "n.txt")->front(), 3599);
}

// The racy rule compares times with the reading: a time far ahead of it is no sign of a change
// that the next write could hide, since that write moves it.
TEST_P(KeyFileCacheByStatTest, ReadsAFileWithAFutureModificationTimeOnce) {
  writeFile(folder / "e.txt", "17\n");
  const auto inADay = std::chrono::system_clock::now() + std::chrono::hours(24);
  setModificationTime(folder / "e.txt", {std::chrono::system_clock::to_time_t(inADay), 0});
  // Late enough that the change time of that setting is settled.
  const auto later = std::chrono::system_clock::now() + racyInterval + std::chrono::seconds(1);
  KeyFileCache cache = makeCache(4, [&] { return later; });
  for (int use = 0; use < 5; ++use) ASSERT_EQ(cache.load(folder / "e.txt")->front(), 17);
  EXPECT_EQ(calls.keyFileOpens(), 1u);
  writeFile(folder / "e.txt", "19\n");
  EXPECT_EQ(cache.load(folder / "e.txt")->front(), 19);
}

TEST_P(KeyFileCacheByStatTest, StopsRereadingOnceTheFileIsClearlyOlderThanTheReading) {
  writeFile(folder / "e.txt", "17\n");
  auto now = std::chrono::system_clock::now();
  KeyFileCache cache = makeCache(4, [&] { return now; });
  ASSERT_NE(cache.load(folder / "e.txt"), nullptr);
  ASSERT_NE(cache.load(folder / "e.txt"), nullptr);
  EXPECT_EQ(calls.keyFileOpens(), 2u);
  now += racyInterval + std::chrono::milliseconds(100);
  for (int call = 0; call < 3; ++call) ASSERT_NE(cache.load(folder / "e.txt"), nullptr);
  EXPECT_EQ(calls.keyFileOpens(), 3u);
}

TEST_P(KeyFileCacheTest, SeesARewriteThatKeepsSizeAndModificationTime) {
  writeFile(folder / "n.txt", "3233\n");
  const struct timespec before = modificationTime(folder / "n.txt");
  KeyFileCache cache = makeCache(4, farFuture);
  ASSERT_EQ(cache.load(folder / "n.txt")->front(), 3233);
  writeFile(folder / "n.txt", "3599\n");
  setModificationTime(folder / "n.txt", before);
  const auto reread = cache.load(folder / "n.txt");
  ASSERT_NE(reread, nullptr);
  EXPECT_EQ(reread->front(), 3599);
}

TEST_P(KeyFileCacheTest, SeesAFileReplacedByRename) {
  writeFile(folder / "n.txt", "3233\n");
  KeyFileCache cache = makeCache(4, farFuture);
  ASSERT_EQ(cache.load(folder / "n.txt")->front(), 3233);
  writeFile(folder / "other.txt", "3599\n");
  fs::rename(folder / "other.txt", folder / "n.txt");
  EXPECT_EQ(cache.load(folder / "n.txt")->front(), 3599);
}

TEST_P(KeyFileCacheTest, KeepsTheNumbersOfAFileReadAgainWithTheSameText) {
  writeFile(folder / "e.txt", "17\n");
  KeyFileCache cache = makeCache(4, std::chrono::system_clock::now);
  const auto first = cache.load(folder / "e.txt");
  writeFile(folder / "e.txt", "17\n");
  EXPECT_EQ(cache.load(folder / "e.txt"), first);
  EXPECT_GE(calls.keyFileOpens(), 2u);
}

TEST_P(KeyFileCacheTest, ForgetsAFileThatWentMissingOrBad) {
  writeFile(folder / "e.txt", "17\n");
  KeyFileCache cache = makeCache(4, farFuture);
  ASSERT_NE(cache.load(folder / "e.txt"), nullptr);
  fs::remove(folder / "e.txt");
  EXPECT_EQ(cache.load(folder / "e.txt"), nullptr);
  writeFile(folder / "e.txt", "1x\n");
  EXPECT_EQ(cache.load(folder / "e.txt"), nullptr);
  writeFile(folder / "e.txt", "23\n");
  EXPECT_EQ(cache.load(folder / "e.txt")->front(), 23);
}

TEST_P(KeyFileCacheTest, KeepsOnlyItsCapacityOfFiles) {
  for (const char* name : {"a", "b", "c"}) writeFile(folder / name, "5\n");
  KeyFileCache cache = makeCache(2, farFuture);
  for (const char* name : {"a", "b", "c", "a"}) ASSERT_NE(cache.load(folder / name), nullptr);
  EXPECT_EQ(calls.keyFileOpens(), 4u);
  for (const char* name : {"c", "a"}) ASSERT_NE(cache.load(folder / name), nullptr);
  EXPECT_EQ(calls.keyFileOpens(), 4u);
}

TEST_P(KeyFileCacheTest, RefusesWhatIsNotARegularFile) {
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  KeyFileCache cache = makeCache(4, farFuture);
  EXPECT_EQ(cache.load(folder / "fifo"), nullptr);
  EXPECT_EQ(cache.load(folder.path()), nullptr);
}

// Changes to folder/a/b/e.txt, which holds 17, that leave 19 there.
struct Change {
  const char* name;
  std::function<void(const fs::path& folder)> apply;
};

TEST_P(KeyFileCacheTest, SeesEveryChangeOnThePathToTheFile) {
  const Change changes[] = {
      {"rewrite in place, same size and modification time",
       [](const fs::path& f) {
         const struct timespec before = modificationTime(f / "a/b/e.txt");
         writeFile(f / "a/b/e.txt", "19\n");
         setModificationTime(f / "a/b/e.txt", before);
       }},
      {"replace by rename",
       [](const fs::path& f) {
         writeFile(f / "a/b/new.txt", "19\n");
         fs::rename(f / "a/b/new.txt", f / "a/b/e.txt");
       }},
      {"delete and write anew",
       [](const fs::path& f) {
         fs::remove(f / "a/b/e.txt");
         writeFile(f / "a/b/e.txt", "19\n");
       }},
      {"rename its folder and make a new one with the same name",
       [](const fs::path& f) {
         fs::rename(f / "a/b", f / "a/old");
         fs::create_directory(f / "a/b");
         writeFile(f / "a/b/e.txt", "19\n");
       }},
      {"rename the folder above and make a new one with the same name",
       [](const fs::path& f) {
         fs::rename(f / "a", f / "old");
         fs::create_directories(f / "a/b");
         writeFile(f / "a/b/e.txt", "19\n");
       }},
      {"rename a link over it",
       [](const fs::path& f) {
         writeFile(f / "a/target.txt", "19\n");
         fs::create_symlink(f / "a/target.txt", f / "a/b/link.txt");
         fs::rename(f / "a/b/link.txt", f / "a/b/e.txt");
       }},
  };
  for (const Change& change : changes) {
    TemporaryFolder scene;
    fs::create_directories(scene / "a/b");
    writeFile(scene / "a/b/e.txt", "17\n");
    const testing::CountedCalls sceneCalls;
    KeyFileCache cache = makeCache(4, farFuture);
    ASSERT_EQ(cache.load(scene / "a/b/e.txt")->front(), 17);
    ASSERT_EQ(cache.load(scene / "a/b/e.txt")->front(), 17);
    // A watched path is left unchecked until a notice comes.
    if (watched()) {
      EXPECT_EQ(sceneCalls.pathStats(), 1u) << change.name;
    }
    change.apply(scene.path());
    const auto changed = cache.load(scene / "a/b/e.txt");
    ASSERT_NE(changed, nullptr) << change.name;
    EXPECT_EQ(changed->front(), 19) << change.name;
  }
}

// A link on the path leaves it to the stat, which follows the link wherever it leads.
TEST_P(KeyFileCacheTest, FollowsLinksOnThePathAtEveryUse) {
  fs::create_directories(folder / "real");
  writeFile(folder / "real/e.txt", "17\n");
  fs::create_directory_symlink(folder / "real", folder / "link");
  fs::create_symlink(folder / "real/e.txt", folder / "e-link.txt");
  const struct timespec before = modificationTime(folder / "real/e.txt");
  KeyFileCache cache = makeCache(4, farFuture);
  const fs::path throughFolder = folder / "link/e.txt";
  const fs::path throughFile = folder / "e-link.txt";
  for (const fs::path& path : {throughFolder, throughFile}) {
    ASSERT_EQ(cache.load(path)->front(), 17);
    ASSERT_EQ(cache.load(path)->front(), 17);
  }
  EXPECT_EQ(calls.pathStats(), 4u);

  writeFile(folder / "real/e.txt", "19\n");
  setModificationTime(folder / "real/e.txt", before);
  EXPECT_EQ(cache.load(throughFile)->front(), 19);
  fs::rename(folder / "real", folder / "old");
  fs::create_directory(folder / "real");
  writeFile(folder / "real/e.txt", "23\n");
  EXPECT_EQ(cache.load(throughFolder)->front(), 23);
}

TEST_P(KeyFileCacheByWatchTest, RereadsWhenNoticesWereLost) {
  std::ifstream limitFile("/proc/sys/fs/inotify/max_queued_events");
  long limit = 0;
  if (!(limitFile >> limit) || limit > (1 << 17)) GTEST_SKIP() << "queue limit unknown or large";
  writeFile(folder / "n.txt", "3233\n");
  writeFile(folder / "other.txt", "");
  const struct timespec before = modificationTime(folder / "n.txt");
  KeyFileCache cache = makeCache(4, farFuture);
  ASSERT_EQ(cache.load(folder / "n.txt")->front(), 3233);
  // Fills the queue with notices of another file, so that the rewrite's own notice is lost.
  for (long pair = 0; pair <= limit / 4; ++pair) {
    fs::rename(folder / "other.txt", folder / "moved.txt");
    fs::rename(folder / "moved.txt", folder / "other.txt");
  }
  writeFile(folder / "n.txt", "3599\n");
  setModificationTime(folder / "n.txt", before);
  EXPECT_EQ(cache.load(folder / "n.txt")->front(), 3599);
}

}  // namespace
}  // namespace engine
