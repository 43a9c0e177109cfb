// The cipher file's appender on its own: its runs, and what an append does when the file changed
// under a run, with and without watches.

#include "cipherfile/cipher_file_appender.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "call_counts.h"
#include "checking_modes.h"
#include "failures/failure_description.h"
#include "held_files.h"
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
  const testing::CountedCalls calls;
};

INSTANTIATE_TEST_SUITE_P(, CipherFileAppenderTest,
                         ::testing::Values(Checking::byStat, Checking::byWatch,
                                           Checking::byStatForUntrustedFileSystem),
                         nameOf);

TEST_P(CipherFileAppenderTest, KeepsItsFileThroughItsOwnAppends) {
  const fs::path cipher = folder / "cipher.txt";
  writeFile(cipher, "");
  for (const char* text : {"1+", "2+", "3+"}) ASSERT_TRUE(appender.append(cipher, text));
  ASSERT_TRUE(appender.append(cipher, "\r\n", Hold::closeAfter));
  EXPECT_EQ(readFile(cipher), "1+2+3+\r\n");
  // A stat before each append but the first, unless watched; one open for the line.
  EXPECT_EQ(calls.pathStats(), watched() ? 0u : 3u);
  EXPECT_EQ(calls.appendOpens(), 1u);
}

TEST_P(CipherFileAppenderTest, CreatesAMissingFileAndKeepsIt) {
  const fs::path cipher = folder / "cipher.txt";
  for (const char* text : {"1+", "2+", "3+", "4+"}) ASSERT_TRUE(appender.append(cipher, text));
  EXPECT_EQ(readFile(cipher), "1+2+3+4+");
  // Watched from the second append on, once there is a file to watch.
  EXPECT_EQ(calls.pathStats(), watched() ? 1u : 3u);
}

// Between lines no descriptor is held, so that a volume can be unmounted; a watch does not keep
// it busy, and saves the next line's open a new one.
TEST_P(CipherFileAppenderTest, LetsGoOfItsFileAtEachLineEnd) {
  const fs::path cipher = folder / "cipher.txt";
  writeFile(cipher, "0+");
  for (int line = 0; line < 3; ++line) {
    ASSERT_TRUE(appender.append(cipher, "1+"));
    EXPECT_FALSE(testing::descriptorsInto(folder.path()).empty());
    ASSERT_TRUE(appender.append(cipher, "\r\n", Hold::closeAfter));
    EXPECT_EQ(testing::descriptorsInto(folder.path()), std::vector<std::string>{})
        << "after line " << line;
  }
  EXPECT_EQ(readFile(cipher), "0+1+\r\n1+\r\n1+\r\n");
  EXPECT_EQ(calls.appendOpens(), 3u);
}

// Changes to folder/a/cipher.txt within a run, after the run's first append.
struct Change {
  const char* name;
  std::function<void(const fs::path& folder)> apply;
  bool leavesAnEmptyFile;  // at the path: the next run of a caller that never ends its runs
  const char* where;       // the file that a new run reaches through the path
  bool keepsTheRun;        // that file still begins with what the run wrote
  const char* expected;    // what follows in it after the new run's append
};

const Change changesWithinARun[] = {
    {"emptied", [](const fs::path& f) { fs::resize_file(f / "a/cipher.txt", 0); }, true,
     "a/cipher.txt", false, "2+"},
    {"cut short", [](const fs::path& f) { fs::resize_file(f / "a/cipher.txt", 1); }, false,
     "a/cipher.txt", false, "12+"},
    {"written to by someone else",
     [](const fs::path& f) { std::ofstream(f / "a/cipher.txt", std::ios::app) << "x"; }, false,
     "a/cipher.txt", true, "x2+"},
    {"deleted", [](const fs::path& f) { fs::remove(f / "a/cipher.txt"); }, false, "a/cipher.txt",
     false, "2+"},
    {"deleted and made again empty",
     [](const fs::path& f) {
       fs::remove(f / "a/cipher.txt");
       writeFile(f / "a/cipher.txt", "");
     },
     true, "a/cipher.txt", false, "2+"},
    {"renamed away, a new file in its place",
     [](const fs::path& f) {
       fs::rename(f / "a/cipher.txt", f / "a/old.txt");
       writeFile(f / "a/cipher.txt", "new:");
     },
     false, "a/cipher.txt", false, "new:2+"},
    {"replaced by an empty file",
     [](const fs::path& f) {
       writeFile(f / "a/new.txt", "");
       fs::rename(f / "a/new.txt", f / "a/cipher.txt");
     },
     true, "a/cipher.txt", false, "2+"},
    {"its folder renamed away, a new one in its place",
     [](const fs::path& f) {
       fs::rename(f / "a", f / "old");
       fs::create_directory(f / "a");
     },
     false, "a/cipher.txt", false, "2+"},
    {"replaced by a link to another file",
     [](const fs::path& f) {
       writeFile(f / "other.txt", "other:");
       fs::create_symlink(f / "other.txt", f / "a/link.txt");
       fs::rename(f / "a/link.txt", f / "a/cipher.txt");
     },
     false, "other.txt", false, "other:2+"},
    {"replaced by a link to another empty file",
     [](const fs::path& f) {
       writeFile(f / "other.txt", "");
       fs::create_symlink(f / "other.txt", f / "a/link.txt");
       fs::rename(f / "a/link.txt", f / "a/cipher.txt");
     },
     true, "other.txt", false, "2+"},
};

// Within a run the append that finds the change fails and writes nowhere, and so does the next
// one, whether the run has just ended a line or not; once the run has ended the next one follows
// the path wherever it leads. For a caller that has never ended a run, an empty file at the path
// is its next run.
TEST_P(CipherFileAppenderTest, FailsWithinARunForAFileNotAsTheRunLeftIt) {
  for (const Hold ran : {Hold::keepOpen, Hold::closeAfter}) {
    for (const bool endsItsRuns : {true, false}) {
      for (const Change& change : changesWithinARun) {
        const std::string name = std::string(change.name) +
                                 (ran == Hold::closeAfter ? ", after a line break" : "") +
                                 (endsItsRuns ? "" : ", for a caller that never ends a run");
        TemporaryFolder scene;
        fs::create_directory(scene / "a");
        writeFile(scene / "a/cipher.txt", "");
        CipherFileAppender fresh(watcher.get());
        if (endsItsRuns) fresh.endRuns();
        ASSERT_TRUE(fresh.append(scene / "a/cipher.txt", "1+", ran)) << name;
        change.apply(scene.path());
        const std::string expected =
            (change.keepsTheRun ? std::string("1+") : std::string()) + change.expected;
        if (!endsItsRuns && change.leavesAnEmptyFile) {
          EXPECT_TRUE(fresh.append(scene / "a/cipher.txt", "2+")) << name;
          EXPECT_EQ(readFile(scene / change.where), expected) << name;
          continue;
        }
        std::map<std::string, std::string> before;
        for (const auto& entry : fs::recursive_directory_iterator(scene.path())) {
          if (entry.is_regular_file()) before[entry.path()] = readFile(entry.path());
        }
        EXPECT_FALSE(fresh.append(scene / "a/cipher.txt", "2+")) << name;
        EXPECT_FALSE(fresh.append(scene / "a/cipher.txt", "3+")) << name << ", again";
        for (const auto& [path, text] : before) EXPECT_EQ(readFile(path), text) << name << path;
        EXPECT_EQ(fs::exists(scene / "a/cipher.txt"), before.count(scene / "a/cipher.txt") > 0)
            << name;
        fresh.endRuns();
        ASSERT_TRUE(fresh.append(scene / "a/cipher.txt", "2+")) << name;
        EXPECT_EQ(readFile(scene / change.where), expected) << name;
      }
    }
  }
}

// Runs one after another on the same path with no endRuns between, as a caller makes them that
// knows only the six entry points: each new run begins on the file emptied or on a new empty one,
// at once, and its first append takes the file as its own. Once the caller has ended a run, an
// emptied file fails like any other change.
TEST_P(CipherFileAppenderTest, StartsAgainOnAnEmptyFileOnlyForACallerThatNeverEndsItsRuns) {
  const fs::path cipher = folder / "cipher.txt";
  writeFile(cipher, "");
  ASSERT_TRUE(appender.append(cipher, "1+"));
  ASSERT_TRUE(appender.append(cipher, "\r\n", Hold::closeAfter));
  writeFile(cipher, "");
  ASSERT_TRUE(appender.append(cipher, "2+"));
  writeFile(folder / "new.txt", "");
  fs::rename(folder / "new.txt", cipher);
  ASSERT_TRUE(appender.append(cipher, "3+"));
  ASSERT_TRUE(appender.append(cipher, "\r\n", Hold::closeAfter));
  EXPECT_EQ(readFile(cipher), "3+\r\n");
  writeFile(cipher, "4+");
  EXPECT_FALSE(appender.append(cipher, "5+")) << "a file that is not empty is no new run";

  appender.endRuns();
  writeFile(cipher, "");
  ASSERT_TRUE(appender.append(cipher, "6+"));
  writeFile(cipher, "");
  EXPECT_FALSE(appender.append(cipher, "7+"));
  EXPECT_EQ(readFile(cipher), "");
}

TEST_P(CipherFileAppenderTest, KeepsARecordOfEveryFileItWrites) {
  appender.endRuns();
  std::vector<fs::path> files;
  files.reserve(20);
  for (int index = 0; index < 20; ++index) {
    files.push_back(folder / ("cipher" + std::to_string(index) + ".txt"));
  }
  for (int round = 0; round < 10; ++round) {
    if (round == 5) {
      EXPECT_EQ(calls.appendOpens(), files.size()) << "one descriptor each, held within the line";
      fs::resize_file(files.front(), 0);
    }
    for (const fs::path& file : files) {
      EXPECT_EQ(appender.append(file, "1+"), round < 5 || file != files.front()) << round;
    }
  }
  EXPECT_EQ(readFile(files.front()), "");
  EXPECT_EQ(readFile(files.back()), "1+1+1+1+1+1+1+1+1+1+");
}

// A caller that writes ever more files keeps no more than the bounds: open files within a line,
// and records of runs (with their watches). A file let go within a line is opened again under the
// same checks; a run let go has ended, so its file, which is not empty, begins no new run, while
// an emptied one does.
TEST_P(CipherFileAppenderTest, KeepsNoMoreThanItsBoundsOfOpenFilesAndRuns) {
  const auto file = [&](std::size_t index) { return folder / ("c" + std::to_string(index)); };
  const std::size_t open = CipherFileAppender::heldOpen + 3;
  for (std::size_t index = 0; index < open; ++index)
    ASSERT_TRUE(appender.append(file(index), "1+"));
  EXPECT_EQ(testing::descriptorsInto(folder.path()).size(), CipherFileAppender::heldOpen);
  for (std::size_t index = 0; index < open; ++index) {
    ASSERT_TRUE(appender.append(file(index), "2+\r\n", Hold::closeAfter)) << index;
    EXPECT_EQ(readFile(file(index)), "1+2+\r\n") << index;
  }
  EXPECT_EQ(testing::descriptorsInto(folder.path()), std::vector<std::string>{});

  const std::size_t runs = CipherFileAppender::keptRuns + 1;
  for (std::size_t index = open; index < runs; ++index) {
    ASSERT_TRUE(appender.append(file(index), "1+\r\n", Hold::closeAfter)) << index;
  }
  // At most a watch for each file kept, and one for the folder.
  if (watched()) {
    EXPECT_LE(testing::watchesInto(folder.path()), CipherFileAppender::keptRuns + 1);
  }
  // The last `keptRuns` runs are kept; the first was let go.
  EXPECT_TRUE(appender.append(file(1), "3+\r\n", Hold::closeAfter));
  EXPECT_FALSE(appender.append(file(0), "3+\r\n", Hold::closeAfter));
  EXPECT_EQ(readFile(file(0)), "1+2+\r\n");
  writeFile(file(runs), "not the appender's");
  clearFailureDescription();
  EXPECT_FALSE(appender.append(file(runs), "1+")) << "a new run only on an empty file";
  EXPECT_NE(failureDescription().find("\"" + file(runs).string() + "\" is not empty"),
            std::string_view::npos)
      << failureDescription();
  writeFile(file(0), "");
  EXPECT_TRUE(appender.append(file(0), "4+\r\n", Hold::closeAfter));
  EXPECT_EQ(readFile(file(0)), "4+\r\n");
}

// A drive letter that comes to stand for another volume within a run: the name leads to another
// file, or to none, and the run's appends fail there, creating nothing, until it leads back.
TEST_P(CipherFileAppenderTest, FailsWhereTheNameLeadsToAnotherFile) {
  appender.endRuns();
  fs::create_directory(folder / "first");
  fs::create_directory(folder / "second");
  const std::string name = "v:/cipher.txt";
  const fs::path first = folder / "first/cipher.txt";
  const fs::path second = folder / "second/cipher.txt";
  writeFile(first, "");
  ASSERT_TRUE(appender.append(name, first, "1+", Hold::keepOpen));
  EXPECT_FALSE(appender.append(name, second, "2+", Hold::keepOpen));
  EXPECT_FALSE(fs::exists(second));
  writeFile(second, "");
  EXPECT_FALSE(appender.append(name, second, "2+", Hold::closeAfter));
  writeFile(second, "x");
  EXPECT_FALSE(appender.append(name, second, "2+", Hold::keepOpen));
  ASSERT_TRUE(appender.append(name, first, "2+", Hold::keepOpen));
  // Another way to the same file is the same file.
  fs::remove(second);
  fs::create_hard_link(first, second);
  ASSERT_TRUE(appender.append(name, second, "3+", Hold::closeAfter));
  EXPECT_EQ(readFile(first), "1+2+3+");
}

TEST_P(CipherFileAppenderTest, FailsOnceItsFolderIsGone) {
  fs::create_directory(folder / "a");
  ASSERT_TRUE(appender.append(folder / "a/cipher.txt", "1+"));
  fs::rename(folder / "a", folder / "old");
  EXPECT_FALSE(appender.append(folder / "a/cipher.txt", "2+"));
  EXPECT_EQ(readFile(folder / "old/cipher.txt"), "1+");
}

// A link on the path leaves it to the stat, which sees where the link leads at every append.
TEST_P(CipherFileAppenderTest, SeesALinkedFolderTurnedElsewhereAtEveryAppend) {
  fs::create_directory(folder / "first");
  fs::create_directory(folder / "second");
  fs::create_directory_symlink(folder / "first", folder / "link");
  const fs::path cipher = folder / "link/cipher.txt";
  for (const char* text : {"1+", "2+"}) ASSERT_TRUE(appender.append(cipher, text));
  fs::create_directory_symlink(folder / "second", folder / "new-link");
  fs::rename(folder / "new-link", folder / "link");
  EXPECT_FALSE(appender.append(cipher, "3+"));
  EXPECT_EQ(calls.pathStats(), 2u);
  appender.endRuns();
  ASSERT_TRUE(appender.append(cipher, "3+"));
  EXPECT_EQ(readFile(folder / "first/cipher.txt"), "1+2+");
  EXPECT_EQ(readFile(folder / "second/cipher.txt"), "3+");
}

// What a user who is not root sees: a file made read-only under a run is no longer appended to, as
// a fresh open could not. Returns 0, or the number of the step that went wrong.
int readOnlyScenario(const fs::path& folder, PathWatcher* watcher) {
  CipherFileAppender appender(watcher);
  const fs::path cipher = folder / "cipher.txt";
  appender.endRuns();
  if (!appender.append(cipher, "1+")) return 1;
  fs::permissions(cipher, fs::perms::owner_read);
  if (appender.append(cipher, "2+")) return 2;
  if (readFile(cipher) != "1+") return 3;
  fs::permissions(cipher, fs::perms::owner_read | fs::perms::owner_write);
  if (!appender.append(cipher, "3+")) return 4;
  if (readFile(cipher) != "1+3+") return 5;
  return 0;
}

TEST_P(CipherFileAppenderTest, AsAnotherUserRefusesAFileMadeReadOnlyUnderARun) {
  if (::geteuid() != 0) {
    EXPECT_EQ(readOnlyScenario(folder.path(), watcher.get()), 0);
    return;
  }
  // Root may write any file: the scenario runs in a child that has become nobody.
  constexpr uid_t nobody = 65534;
  ASSERT_EQ(::chown(folder.path().c_str(), nobody, nobody), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(100);
    PathWatcher ownWatcher(openChangeNotices(),
                           watched() ? isLocalFileSystem : testing::trustsNoFileSystem);
    ::_exit(
        readOnlyScenario(folder.path(), GetParam() == Checking::byStat ? nullptr : &ownWatcher));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "cannot become another user";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "step that went wrong";
}

}  // namespace
}  // namespace engine
