#include "keyfiles/key_file_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>

#include "temporary_folder.h"

namespace engine {
namespace {

using testing::TemporaryFolder;
using testing::writeFile;

// A clock far enough ahead that every file of the test looks long settled.
std::chrono::system_clock::time_point farFuture() {
  return std::chrono::system_clock::now() + std::chrono::hours(1);
}

void setModificationTime(const std::filesystem::path& path, const struct timespec& time) {
  const struct timespec times[2] = {time, time};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct timespec modificationTime(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  return status.st_mtim;
}

TEST(KeyFileCache, ReadsASettledFileOnce) {
  TemporaryFolder folder;
  writeFile(folder / "e.txt", "17\n");
  KeyFileCache cache(4, farFuture);
  const auto first = cache.load(folder / "e.txt");
  const auto second = cache.load(folder / "e.txt");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(cache.fileReads(), 1u);
}

TEST(KeyFileCache, RereadsAFileChangedJustBeforeItWasRead) {
  TemporaryFolder folder;
  writeFile(folder / "e.txt", "17\n");
  KeyFileCache cache(4);
  ASSERT_EQ(cache.load(folder / "e.txt")->front(), 17);
  // Same size, same inode and, on a coarse clock, the same time stamps.
  writeFile(folder / "e.txt", "19\n");
  ASSERT_NE(cache.load(folder / "e.txt"), nullptr);
  EXPECT_EQ(cache.load(folder / "e.txt")->front(), 19);
  EXPECT_EQ(cache.fileReads(), 3u);
}

TEST(KeyFileCache, StopsRereadingOnceTheFileIsClearlyOlderThanTheReading) {
  TemporaryFolder folder;
  writeFile(folder / "e.txt", "17\n");
  auto now = std::chrono::system_clock::now();
  KeyFileCache cache(4, [&] { return now; });
  ASSERT_NE(cache.load(folder / "e.txt"), nullptr);
  ASSERT_NE(cache.load(folder / "e.txt"), nullptr);
  EXPECT_EQ(cache.fileReads(), 2u);
  now += racyInterval + std::chrono::milliseconds(100);
  for (int call = 0; call < 3; ++call) ASSERT_NE(cache.load(folder / "e.txt"), nullptr);
  EXPECT_EQ(cache.fileReads(), 3u);
}

TEST(KeyFileCache, SeesARewriteThatKeepsSizeAndModificationTime) {
  TemporaryFolder folder;
  writeFile(folder / "n.txt", "3233\n");
  const struct timespec before = modificationTime(folder / "n.txt");
  KeyFileCache cache(4, farFuture);
  ASSERT_EQ(cache.load(folder / "n.txt")->front(), 3233);
  writeFile(folder / "n.txt", "3599\n");
  setModificationTime(folder / "n.txt", before);
  const auto reread = cache.load(folder / "n.txt");
  ASSERT_NE(reread, nullptr);
  EXPECT_EQ(reread->front(), 3599);
}

TEST(KeyFileCache, SeesAFileReplacedByRename) {
  TemporaryFolder folder;
  writeFile(folder / "n.txt", "3233\n");
  KeyFileCache cache(4, farFuture);
  ASSERT_EQ(cache.load(folder / "n.txt")->front(), 3233);
  writeFile(folder / "other.txt", "3599\n");
  std::filesystem::rename(folder / "other.txt", folder / "n.txt");
  EXPECT_EQ(cache.load(folder / "n.txt")->front(), 3599);
}

TEST(KeyFileCache, KeepsTheNumbersOfAFileReadAgainWithTheSameText) {
  TemporaryFolder folder;
  writeFile(folder / "e.txt", "17\n");
  KeyFileCache cache(4);
  const auto first = cache.load(folder / "e.txt");
  writeFile(folder / "e.txt", "17\n");
  EXPECT_EQ(cache.load(folder / "e.txt"), first);
  EXPECT_GE(cache.fileReads(), 2u);
}

TEST(KeyFileCache, ForgetsAFileThatWentMissingOrBad) {
  TemporaryFolder folder;
  writeFile(folder / "e.txt", "17\n");
  KeyFileCache cache(4, farFuture);
  ASSERT_NE(cache.load(folder / "e.txt"), nullptr);
  std::filesystem::remove(folder / "e.txt");
  EXPECT_EQ(cache.load(folder / "e.txt"), nullptr);
  writeFile(folder / "e.txt", "1x\n");
  EXPECT_EQ(cache.load(folder / "e.txt"), nullptr);
  writeFile(folder / "e.txt", "23\n");
  EXPECT_EQ(cache.load(folder / "e.txt")->front(), 23);
}

TEST(KeyFileCache, KeepsOnlyItsCapacityOfFiles) {
  TemporaryFolder folder;
  for (const char* name : {"a", "b", "c"}) writeFile(folder / name, "5\n");
  KeyFileCache cache(2, farFuture);
  for (const char* name : {"a", "b", "c", "a"}) ASSERT_NE(cache.load(folder / name), nullptr);
  EXPECT_EQ(cache.fileReads(), 4u);
  for (const char* name : {"c", "a"}) ASSERT_NE(cache.load(folder / name), nullptr);
  EXPECT_EQ(cache.fileReads(), 4u);
}

TEST(KeyFileCache, RefusesWhatIsNotARegularFile) {
  TemporaryFolder folder;
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  KeyFileCache cache(4, farFuture);
  EXPECT_EQ(cache.load(folder / "fifo"), nullptr);
  EXPECT_EQ(cache.load(folder.path()), nullptr);
}

}  // namespace
}  // namespace engine
