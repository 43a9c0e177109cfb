// Appending to the cipher file through encryptmsg and putenter.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "encryptdecrypt.h"
#include "held_files.h"
#include "key_files_fixture.h"
#include "scoped_mount.h"

namespace engine::testing {
namespace {

// Files may grow to `bytes` and no further for the length of a scope: a write across the limit is
// cut short and the next one fails, as on a full disk, without needing root to mount one.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : previousHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &previous_), 0);
    struct rlimit limit = previous_;
    limit.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  struct rlimit previous_ {};
  void (*previousHandler_)(int);
};

// Whether the file is made of whole tokens and line breaks only.
bool wholeTokensAndLineBreaks(const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    if (text.compare(at, 5, "2790+") == 0) {
      at += 5;
    } else if (text.compare(at, 2, "\r\n") == 0) {
      at += 2;
    } else {
      return false;
    }
  }
  return true;
}

// The test's thread says when its runs end, as the program does: every change within a run fails.
// The cases of a caller that knows only the six entry points run on threads of their own.
class CipherFile : public KeyFilesTest {
 protected:
  void SetUp() override {
    key = writeKey(tableKey("textbook"));
    ASSERT_EQ(releasefiles(), ENCRYPTDECRYPT_OK);
  }
  int16_t encrypt65(const std::string& cipher) {
    return encryptmsg(65, key.e.c_str(), key.n.c_str(), cipher.c_str());
  }

  KeyPaths key;
};

TEST_F(CipherFile, AppendsTokensAndLineBreaksToWhatIsThere) {
  const std::string cipher = write("cipher.txt", "1+\r\n");
  ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  ASSERT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_OK);
  ASSERT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_OK);
  ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  EXPECT_EQ(readFile(cipher), "1+\r\n2790+\r\n\r\n2790+");
}

TEST_F(CipherFile, FailsWithinARunForAFileDeletedAndStartsAgainAfterIt) {
  const std::string cipher = write("cipher.txt", "");
  ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  std::filesystem::remove(cipher);
  EXPECT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_FAILED);
  EXPECT_FALSE(std::filesystem::exists(cipher));
  ASSERT_EQ(releasefiles(), ENCRYPTDECRYPT_OK);
  write("cipher.txt", "");
  ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  EXPECT_EQ(readFile(cipher), "2790+");
}

TEST_F(CipherFile, FailsWithinARunForAFileCutShort) {
  const std::string cipher = write("cipher.txt", "");
  for (int call = 0; call < 3; ++call) ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  ASSERT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_OK);
  for (const std::uintmax_t size : {std::uintmax_t{5}, std::uintmax_t{0}}) {
    std::filesystem::resize_file(cipher, size);
    EXPECT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_FAILED) << size;
    EXPECT_EQ(std::filesystem::file_size(cipher), size);
    ASSERT_EQ(releasefiles(), ENCRYPTDECRYPT_OK);
    ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  }
  EXPECT_EQ(readFile(cipher), "2790+");
}

TEST_F(CipherFile, FailsWithinARunForAFileReplacedAndFollowsThePathAfterIt) {
  const std::string cipher = write("cipher.txt", "");
  ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  std::filesystem::rename(cipher, pathOf("old.txt"));
  write("cipher.txt", "new:");
  EXPECT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_FAILED);
  ASSERT_EQ(releasefiles(), ENCRYPTDECRYPT_OK);
  ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  EXPECT_EQ(readFile(cipher), "new:2790+");
  EXPECT_EQ(readFile(pathOf("old.txt")), "2790+");
}

// Ways to leave an empty file at the cipher file's path, as a caller does before a run.
struct EmptyFileInPlace {
  const char* name;
  void (*apply)(const std::filesystem::path& cipher);
};

const EmptyFileInPlace emptyFilesInPlace[] = {
    {"emptied",
     [](const std::filesystem::path& cipher) { std::filesystem::resize_file(cipher, 0); }},
    {"deleted and made again",
     [](const std::filesystem::path& cipher) {
       std::filesystem::remove(cipher);
       std::ofstream{cipher};
     }},
    {"replaced by a new empty file",
     [](const std::filesystem::path& cipher) {
       std::ofstream{cipher.string() + ".new"};
       std::filesystem::rename(cipher.string() + ".new", cipher);
     }},
    {"replaced by a link to another empty file",
     [](const std::filesystem::path& cipher) {
       std::ofstream{cipher.string() + ".other"};
       std::filesystem::create_symlink(cipher.string() + ".other", cipher.string() + ".link");
       std::filesystem::rename(cipher.string() + ".link", cipher);
     }},
};

// Lines of tokens with no releasefiles, the file then emptied just after a line break: the run's
// next append fails and writes nothing, as for any other change within a run.
TEST_F(CipherFile, FailsWithinARunForAnEmptyFileInPlaceAfterALineBreak) {
  for (const EmptyFileInPlace& change : emptyFilesInPlace) {
    const std::string cipher = write(std::string(change.name) + ".txt", "");
    for (int call = 1; call <= 20; ++call) {
      ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK) << change.name;
      if (call % 10 == 0) {
        ASSERT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_OK) << change.name;
      }
    }
    change.apply(cipher);
    EXPECT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_FAILED) << change.name;
    EXPECT_EQ(readFile(cipher), "") << change.name;
    ASSERT_EQ(releasefiles(), ENCRYPTDECRYPT_OK);
  }
}

// A caller that knows only the six entry points never calls releasefiles and begins each run by
// emptying or creating the file: an empty file at the path, the same file emptied or a new one,
// starts the next run at once, on any thread. Anything else within the run still fails.
TEST_F(CipherFile, ForACallerThatKnowsOnlyTheSixAnEmptyFileInPlaceStartsTheNextRun) {
  const std::string cipher = write("cipher.txt", "");
  std::thread caller([&] {
    for (const EmptyFileInPlace& change : emptyFilesInPlace) {
      ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK) << change.name;
      ASSERT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_OK) << change.name;
      change.apply(cipher);
      ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK) << change.name;
      EXPECT_EQ(readFile(cipher), "2790+") << change.name;
    }
    std::filesystem::resize_file(cipher, 2);
    EXPECT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_FAILED);
  });
  caller.join();
}

// Two such callers, each making back-to-back runs to a file of its own as the program of the six
// makes them: every run succeeds, and each file holds its last run whole.
TEST_F(CipherFile, BackToBackRunsOfCallersThatKnowOnlyTheSixAllSucceed) {
  auto runs = [this](const std::string& cipher) {
    for (int run = 0; run < 5; ++run) {
      writeFile(cipher, "");  // emptied in place, as the caller begins each run
      for (int line = 0; line < 3; ++line) {
        for (int call = 0; call < 10; ++call) {
          EXPECT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK) << "run " << run;
        }
        EXPECT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_OK) << "run " << run;
      }
    }
  };
  const std::string first = write("first.txt", "");
  const std::string second = write("second.txt", "");
  std::thread one(runs, first);
  std::thread other(runs, second);
  one.join();
  other.join();
  std::string line;
  for (int call = 0; call < 10; ++call) line += "2790+";
  const std::string expected = line + "\r\n" + line + "\r\n" + line + "\r\n";
  EXPECT_EQ(readFile(first), expected);
  EXPECT_EQ(readFile(second), expected);
}

// releasefiles ends the runs of the thread that calls it, and only those: another thread's run
// still fails for its file emptied meanwhile.
TEST_F(CipherFile, ReleasefilesEndsOnlyTheCallingThreadsRuns) {
  const std::string cipher = write("cipher.txt", "");
  std::promise<void> firstAppend;
  std::promise<void> emptied;
  std::thread caller([&] {
    ASSERT_EQ(releasefiles(), ENCRYPTDECRYPT_OK);
    EXPECT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
    firstAppend.set_value();
    emptied.get_future().wait();
    EXPECT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_FAILED);
    EXPECT_EQ(readFile(cipher), "");
  });
  firstAppend.get_future().wait();
  ASSERT_EQ(releasefiles(), ENCRYPTDECRYPT_OK);
  std::filesystem::resize_file(cipher, 0);
  emptied.set_value();
  caller.join();
}

TEST_F(CipherFile, UndoesAWriteThatTheFileSizeLimitCutShort) {
  const std::string cipher = write("cipher.txt", "");
  ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  {
    const FileSizeLimit limit(8);
    // Three of the token's five bytes would fit.
    EXPECT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_FAILED);
    EXPECT_EQ(readFile(cipher), "2790+");
    EXPECT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_OK);
    EXPECT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_FAILED);
    EXPECT_EQ(readFile(cipher), "2790+\r\n");
  }
  ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  EXPECT_EQ(readFile(cipher), "2790+\r\n2790+");
}

TEST_F(CipherFile, EndsAtAWholeTokenOrLineBreakWhenTheVolumeIsFull) {
  std::filesystem::create_directory(folder / "small");
  ScopedMount volume(folder / "small", 64 * 1024);
  if (!volume.mounted()) GTEST_SKIP() << volume.reason();
  const std::string cipher = write("small/cipher.txt", "");
  int16_t result = ENCRYPTDECRYPT_OK;
  for (int call = 1; result == ENCRYPTDECRYPT_OK && call < 100'000; ++call) {
    result = call % 50 == 0 ? putenter(cipher.c_str()) : encrypt65(cipher);
  }
  EXPECT_EQ(result, ENCRYPTDECRYPT_FAILED);
  const std::string text = readFile(cipher);
  EXPECT_GT(text.size(), 60'000u);
  EXPECT_TRUE(wholeTokensAndLineBreaks(text)) << text.substr(text.size() - 20);
  ASSERT_EQ(releasefiles(), ENCRYPTDECRYPT_OK);
  EXPECT_TRUE(volume.unmount());
}

TEST_F(CipherFile, AppendsToAFileMadeReadOnlyExactlyWhenAFreshOpenCould) {
  const std::string cipher = write("cipher.txt", "");
  ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  std::filesystem::permissions(cipher, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
  const int fresh = ::open(cipher.c_str(), O_WRONLY | O_APPEND);
  const bool freshOpenCan = fresh >= 0;
  if (freshOpenCan) ::close(fresh);
  // Root may write any file; another user may not (see the appender's test as another user).
  EXPECT_EQ(freshOpenCan, ::geteuid() == 0);
  EXPECT_EQ(encrypt65(cipher) == ENCRYPTDECRYPT_OK, freshOpenCan);
  EXPECT_EQ(readFile(cipher), freshOpenCan ? "2790+2790+" : "2790+");
}

TEST_F(CipherFile, TwoThreadsWritingTheirOwnFilesInTurnKeepEveryToken) {
  const std::string first = write("first.txt", "");
  const std::string second = write("second.txt", "");
  auto run = [this](const std::string& cipher) {
    for (int line = 0; line < 20; ++line) {
      for (int call = 0; call < 100; ++call) EXPECT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
      EXPECT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_OK);
    }
  };
  std::thread other(run, second);
  run(first);
  other.join();
  std::string line;
  for (int call = 0; call < 100; ++call) line += "2790+";
  std::string expected;
  for (int count = 0; count < 20; ++count) expected += line + "\r\n";
  EXPECT_EQ(readFile(first), expected);
  EXPECT_EQ(readFile(second), expected);
}

// Nine files written in turn, a line each round: the run of every one of them is kept, so that
// the first one emptied at round 5 fails there however many files came between.
TEST_F(CipherFile, KeepsTheRunOfEveryFileWrittenInTurn) {
  std::vector<std::string> ciphers;
  ciphers.reserve(9);
  for (int index = 0; index < 9; ++index) {
    ciphers.push_back(write("cipher" + std::to_string(index) + ".txt", ""));
  }
  for (int round = 0; round < 10; ++round) {
    if (round == 5) std::filesystem::resize_file(ciphers.front(), 0);
    for (const std::string& cipher : ciphers) {
      const bool changed = round >= 5 && cipher == ciphers.front();
      EXPECT_EQ(encrypt65(cipher), changed ? ENCRYPTDECRYPT_FAILED : ENCRYPTDECRYPT_OK) << round;
      EXPECT_EQ(putenter(cipher.c_str()), changed ? ENCRYPTDECRYPT_FAILED : ENCRYPTDECRYPT_OK);
    }
  }
  EXPECT_EQ(readFile(ciphers.front()), "");
}

TEST_F(CipherFile, SwitchesBetweenFilesAndBack) {
  const std::string first = write("first.txt", "");
  const std::string second = write("second.txt", "");
  for (const std::string* cipher : {&first, &second, &first}) {
    ASSERT_EQ(encrypt65(*cipher), ENCRYPTDECRYPT_OK);
  }
  EXPECT_EQ(readFile(first), "2790+2790+");
  EXPECT_EQ(readFile(second), "2790+");
}

TEST_F(CipherFile, FailsWhereNoFileCanBeAppendedTo) {
  write("plain", "not a folder");
  std::filesystem::create_directory(folder / "folder");
  for (const std::string& cipher : {pathOf("missing/cipher.txt"), pathOf("plain/cipher.txt"),
                                    pathOf("folder"), std::string()}) {
    EXPECT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_FAILED) << cipher;
    EXPECT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_FAILED) << cipher;
  }
  EXPECT_EQ(putenter(nullptr), ENCRYPTDECRYPT_FAILED);
  EXPECT_EQ(folder.names(),
            (std::vector<std::string>{"folder", "plain", "textbook-d.txt", "textbook-e.txt",
                                      "textbook-n.txt", "textbook-pq.txt"}));
}

// The tokens of a run are made with one key: a key file rewritten with other numbers within the
// run fails its tokens, until the key is the run's again or a new run begins.
TEST_F(CipherFile, FailsWithinARunForATokenUnderAnotherKey) {
  const std::string cipher = write("cipher.txt", "");
  ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  write("textbook-e.txt", "7\n");
  EXPECT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_FAILED);
  EXPECT_EQ(readFile(cipher), "2790+");
  write("textbook-e.txt", "17\n");
  ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  ASSERT_EQ(releasefiles(), ENCRYPTDECRYPT_OK);
  write("textbook-e.txt", "7\n");
  ASSERT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
  EXPECT_EQ(readFile(cipher), "2790+2790+1317+");
  // For a caller that knows only the six, an emptied file begins a run under a key of its own.
  std::thread caller([&] {
    write("cipher.txt", "");
    EXPECT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
    write("textbook-e.txt", "17\n");
    EXPECT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_FAILED);
    write("cipher.txt", "");
    EXPECT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_OK);
    EXPECT_EQ(readFile(cipher), "2790+");
  });
  caller.join();
}

// Appended to, a key file would be lost: encryptmsg refuses a cipher file that is its e or its n
// file, under any name, and leaves it as it was.
TEST_F(CipherFile, RefusesACipherFileThatIsOneOfItsKeyFiles) {
  std::filesystem::create_symlink(key.n, pathOf("link-to-n.txt"));
  for (const std::string& cipher : {key.e, pathOf("link-to-n.txt")}) {
    EXPECT_EQ(encrypt65(cipher), ENCRYPTDECRYPT_FAILED) << cipher;
  }
  EXPECT_EQ(readFile(key.e), "17\n");
  EXPECT_EQ(readFile(key.n), "3233\n");
}

TEST_F(CipherFile, RefusesAFifoWithoutWaitingForAReader) {
  ASSERT_EQ(::mkfifo(pathOf("fifo").c_str(), 0600), 0);
  EXPECT_EQ(putenter(pathOf("fifo").c_str()), ENCRYPTDECRYPT_FAILED);
}

}  // namespace
}  // namespace engine::testing
