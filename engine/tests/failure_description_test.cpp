// lastfailure: each thread's description of its most recent call, and engineversion.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "encryptdecrypt.h"
#include "key_files_fixture.h"

namespace engine::testing {
namespace {

class FailureDescription : public KeyFilesTest {
 public:
  using KeyFilesTest::pathOf;
  using KeyFilesTest::write;
};

TEST_F(FailureDescription, IsEmptiedByACallThatSucceeds) {
  const std::string pq = write("pq.txt", "61\n53\n");
  ASSERT_EQ(findprime(1, pathOf("prime.txt").c_str()), ENCRYPTDECRYPT_FAILED);
  ASSERT_NE(lastFailure(), "");
  ASSERT_EQ(calcn(pq.c_str(), pathOf("n.txt").c_str()), ENCRYPTDECRYPT_OK);
  EXPECT_EQ(lastFailure(), "");
  EXPECT_EQ(lastfailure(nullptr, 0), 0);
}

TEST_F(FailureDescription, IsCutToTheBufferAndEndedByAZero) {
  ASSERT_EQ(findprime(1, pathOf("prime.txt").c_str()), ENCRYPTDECRYPT_FAILED);
  const std::string whole = lastFailure();
  ASSERT_GT(whole.size(), 10U);
  char buffer[8];
  std::fill(std::begin(buffer), std::end(buffer), 'x');
  EXPECT_EQ(lastfailure(buffer, 8), static_cast<int16_t>(whole.size()));
  EXPECT_EQ(std::string(buffer), whole.substr(0, 7));
  char one = 'x';
  EXPECT_EQ(lastfailure(&one, 1), static_cast<int16_t>(whole.size()));
  EXPECT_EQ(one, '\0');
  char untouched = 'x';
  EXPECT_EQ(lastfailure(&untouched, 0), static_cast<int16_t>(whole.size()));
  EXPECT_EQ(lastfailure(&untouched, -5), static_cast<int16_t>(whole.size()));
  EXPECT_EQ(untouched, 'x');
  EXPECT_EQ(lastfailure(nullptr, 8), static_cast<int16_t>(whole.size()));
  // Reading it changes nothing.
  EXPECT_EQ(lastFailure(), whole);
}

// A point that each of `count` threads waits at until all have come to it. (std::latch's wait can
// hang for good in the Windows build's C++ library.)
class Meeting {
 public:
  explicit Meeting(int count) : left_(count) {}
  void arriveAndWait() {
    std::unique_lock lock(mutex_);
    if (--left_ == 0) {
      everyone_.notify_all();
      return;
    }
    everyone_.wait(lock, [this] { return left_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable everyone_;
  int left_;
};

// Two threads fail at once, each on a file of its own; each reads its own cause, and then its
// own success, while the calling thread keeps its own failure.
TEST_F(FailureDescription, BelongsToTheThreadThatMadeTheCall) {
  const std::string pq = write("pq.txt", "61\n53\n");
  const std::string n = write("n.txt", "3233\n");
  ASSERT_EQ(findprime(1, pathOf("prime.txt").c_str()), ENCRYPTDECRYPT_FAILED);
  const std::string mine = lastFailure();
  struct Seen {
    std::string missing;
    std::string output;
    std::string atStart = "not read";
    std::string afterFailure;
    std::string afterSuccess = "not read";
  };
  std::array<Seen, 2> seen;
  seen[0].missing = pathOf("missing-first-e.txt");
  seen[1].missing = pathOf("missing-second-e.txt");
  // Each its own output: on Windows, of two replacements of one file at once one may fail.
  seen[0].output = pathOf("first-n.txt");
  seen[1].output = pathOf("second-n.txt");
  Meeting bothFailed(2);
  Meeting bothRead(2);
  std::vector<std::thread> threads;
  threads.reserve(seen.size());
  for (Seen& thread : seen) {
    threads.emplace_back([&] {
      thread.atStart = lastFailure();
      encryptmsg(65, thread.missing.c_str(), n.c_str(), pathOf("c.txt").c_str());
      bothFailed.arriveAndWait();
      thread.afterFailure = lastFailure();
      bothRead.arriveAndWait();
      calcn(pq.c_str(), thread.output.c_str());
      thread.afterSuccess = lastFailure();
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t index = 0; index < seen.size(); ++index) {
    const Seen& thread = seen[index];
    const Seen& other = seen[1 - index];
    EXPECT_EQ(thread.atStart, "");
    EXPECT_NE(thread.afterFailure.find("\"" + thread.missing + "\" cannot be read"),
              std::string::npos)
        << thread.afterFailure;
    EXPECT_EQ(thread.afterFailure.find(other.missing), std::string::npos) << thread.afterFailure;
    EXPECT_EQ(thread.afterSuccess, "");
  }
  EXPECT_EQ(lastFailure(), mine);
}

// A path as a Windows user types it: "\" between folders (on other systems on drive "c:"), so
// that a description shows the caller's spelling rather than the engine's native path.
std::string typed(const std::string& path) {
  std::string text = path;
  std::replace(text.begin(), text.end(), '/', '\\');
#if defined(_WIN32)
  return text;
#else
  return "c:" + text;
#endif
}

// One row per cause: the call, the result it must give, and what its description must hold
// (the file as the caller spelt it, and the cause).
using Call = std::function<int16_t(FailureDescription&, std::string& spelt)>;
struct FailureCase {
  std::string cause;
  Call call;
  int16_t result;
  std::vector<std::string> holds;
};

// encryptmsg of `code` under an e file and an n file of these texts; `spelt` is the one named.
Call encrypting(int16_t code, const std::string& eText, const std::string& nText, char named) {
  return [=](FailureDescription& t, std::string& spelt) {
    const std::string e =
        eText.empty() ? typed(t.pathOf("missing-e.txt")) : t.write("e.txt", eText);
    const std::string n = t.write("n.txt", nText);
    spelt = named == 'e' ? e : n;
    return encryptmsg(code, e.c_str(), n.c_str(), t.pathOf("c.txt").c_str());
  };
}

// calcdfrome of a p,q file and an e file of these texts; `spelt` is the p,q file's name.
Call deriving(const std::string& pqText, const std::string& eText) {
  return [=](FailureDescription& t, std::string& spelt) {
    spelt = t.write("pq.txt", pqText);
    return calcdfrome(spelt.c_str(), t.write("e.txt", eText).c_str(), t.pathOf("d.txt").c_str());
  };
}

// A run of one token and a line break in the cipher file, `change` done to it, and a second
// token; `spelt` is the cipher file's name.
Call changingTheRun(const std::function<void(FailureDescription&, const std::string&)>& change) {
  return [=](FailureDescription& t, std::string& spelt) {
    spelt = t.pathOf("c.txt");
    const std::string e = t.write("e.txt", "17\n");
    const std::string n = t.write("n.txt", "3233\n");
    encryptmsg(65, e.c_str(), n.c_str(), spelt.c_str());
    putenter(spelt.c_str());
    change(t, spelt);
    return encryptmsg(66, e.c_str(), n.c_str(), spelt.c_str());
  };
}

std::vector<FailureCase> failureCases() {
  using F = FailureDescription;
  const std::string tooLarge = "0x1" + std::string(16384, '0') + "\n";
  const int16_t failed = ENCRYPTDECRYPT_FAILED;
  return {
      {"missing key file",
       encrypting(65, "", "3233\n", 'e'),
       failed,
       {"The e file ", "cannot be read: "}},
      {"text that is not a number",
       encrypting(65, "abc\n", "3233\n", 'e'),
       failed,
       {"The e file ", "line 1 \"abc\"", "not a number"}},
      {"a p,q file in words, on its second line",
       [](F& t, std::string& spelt) {
         spelt = t.write("pq.txt", "\nsixty-one\n53\n");
         return calcn(spelt.c_str(), t.pathOf("n.txt").c_str());
       },
       failed,
       {"The p,q file ", "line 2 \"sixty-one\"", "not a number"}},
      {"a p,q file without q",
       deriving("61\n", "17\n"),
       failed,
       {"The p,q file ", "holds one number", "two numbers"}},
      {"a number too large for a key file",
       [tooLarge](F& t, std::string& spelt) {
         spelt = t.write("n.txt", tooLarge);
         return decryptmsg("5", t.write("d.txt", "2753\n").c_str(), spelt.c_str());
       },
       ENCRYPTDECRYPT_KEY_UNREADABLE,
       {"The n file ", "more than 65536 bits"}},
      {"an e file of two numbers",
       encrypting(65, "17\n18\n", "3233\n", 'e'),
       failed,
       {"The e file ", "holds two numbers", "an e file holds one number"}},
      {"a key file larger than any",
       encrypting(65, std::string(1100000, '1') + "\n", "3233\n", 'e'),
       failed,
       {"The e file ", "larger than 1 MiB"}},
      {"an n of p*q too large for a key file",
       [](F& t, std::string& spelt) {
         const std::string factor = "0x1" + std::string(8200, '0') + "\n";
         spelt = t.write("pq.txt", factor + factor);
         return calcn(spelt.c_str(), t.pathOf("n.txt").c_str());
       },
       failed,
       {"p,q file ", "would have more than 65536 bits"}},
      {"n below 2",
       encrypting(0, "17\n", "1\n", 'n'),
       failed,
       {"The n file ", "n = 1", "at least 2"}},
      {"e below 1",
       encrypting(65, "0\n", "3233\n", 'e'),
       failed,
       {"The e file ", "e = 0", "at least 1"}},
      {"d below 1",
       [](F& t, std::string& spelt) {
         spelt = t.write("d.txt", "0\n");
         return decryptmsg("5", spelt.c_str(), t.write("n.txt", "3233\n").c_str());
       },
       ENCRYPTDECRYPT_KEY_UNREADABLE,
       {"The d file ", "d = 0", "at least 1"}},
      {"a character code not below n",
       encrypting(233, "7\n", "187\n", 'n'),
       failed,
       {"The character code 233 ", "n = 187", "n file "}},
      {"a cipher file written by someone else within the run",
       changingTheRun([](F&, const std::string& cipher) { writeFile(cipher, "2790+\r\n1+"); }),
       failed,
       {"The cipher file ", "changed within the run", "9 bytes", "7 that the run left"}},
      {"a cipher file emptied within the run",
       changingTheRun([](F&, const std::string& cipher) { writeFile(cipher, ""); }),
       failed,
       {"The cipher file ", "was emptied within the run"}},
      {"a cipher file in a folder that does not exist",
       [](F& t, std::string& spelt) {
         spelt = typed(t.pathOf("no-such-folder/c.txt"));
         return encryptmsg(65, t.write("e.txt", "17\n").c_str(), t.write("n.txt", "3233\n").c_str(),
                           spelt.c_str());
       },
       failed,
       {"The cipher file ", "cannot be opened for appending: "}},
      {"an n file in a folder that does not exist",
       [](F& t, std::string& spelt) {
         spelt = typed(t.pathOf("no-such-folder/n.txt"));
         return calcn(t.write("pq.txt", "61\n53\n").c_str(), spelt.c_str());
       },
       failed,
       {"The n file ", "cannot be written: "}},
      {"a cipher file removed within the run",
       changingTheRun([](F&, const std::string& cipher) { std::filesystem::remove(cipher); }),
       failed,
       {"The cipher file ", "gone within the run", "removed or renamed"}},
      {"a cipher file replaced by another within the run",
       changingTheRun([](F& t, const std::string& cipher) {
         const std::string other = t.write("other.txt", readFile(cipher));
         std::filesystem::remove(cipher);
         std::filesystem::rename(other, cipher);
       }),
       failed,
       {"The cipher file ", "another file than at the run's start", "replaced"}},
      {"a key that is not the run's",
       changingTheRun([](F& t, const std::string&) {
         std::filesystem::remove(t.pathOf("e.txt"));
         t.write("e.txt", "7\n");
       }),
       failed,
       {"The cipher file ", "another key"}},
      {"a cipher file that is the e file",
       [](F& t, std::string& spelt) {
         spelt = t.write("e.txt", "17\n");
         return encryptmsg(65, spelt.c_str(), t.write("n.txt", "3233\n").c_str(), spelt.c_str());
       },
       failed,
       {"The cipher file ", "is the e file or the n file", "damage"}},
      {"an n file that is the p,q file",
       [](F& t, std::string& spelt) {
         spelt = t.write("pq.txt", "61\n53\n");
         return calcn(spelt.c_str(), spelt.c_str());
       },
       failed,
       {"The n file ", "is the p,q file"}},
      {"a d file that is the e file",
       [](F& t, std::string& spelt) {
         spelt = t.write("e.txt", "17\n");
         return calcdfrome(t.write("pq.txt", "61\n53\n").c_str(), spelt.c_str(), spelt.c_str());
       },
       failed,
       {"The d file ", "is the e file"}},
      {"p not prime", deriving("91\n53\n", "17\n"), failed, {"p = 91 is not prime", "p,q file "}},
      {"q not prime", deriving("61\n55\n", "17\n"), failed, {"q = 55 is not prime", "p,q file "}},
      {"p equal to q", deriving("61\n61\n", "17\n"), failed, {"p and q are both 61", "p,q file "}},
      {"e sharing a factor with (p-1)(q-1)",
       deriving("61\n53\n", "6\n"),
       failed,
       {"e = 6 shares the factor 6 with (p-1)(q-1) = 3120", "e file "}},
      {"e not below (p-1)(q-1)",
       deriving("61\n53\n", "3120\n"),
       failed,
       {"e = 3120 is not between 1 and (p-1)(q-1) = 3120", "e file "}},
      {"a prime of fewer than 2 bits",
       [](F& t, std::string& spelt) {
         spelt = t.pathOf("prime.txt");
         return findprime(1, spelt.c_str());
       },
       failed,
       {"No prime of 1 bit", "prime file ", "at least 2 bits"}},
      {"a prime file in a folder that does not exist",
       [](F& t, std::string& spelt) {
         spelt = typed(t.pathOf("no-such-folder/prime.txt"));
         return findprime(16, spelt.c_str());
       },
       failed,
       {"The prime file ", "cannot be made", "folder"}},
      {"a token that is not a number below n",
       [](F& t, std::string& spelt) {
         spelt = "12a";
         return decryptmsg(spelt.c_str(), t.write("d.txt", "2753\n").c_str(),
                           t.write("n.txt", "3233\n").c_str());
       },
       ENCRYPTDECRYPT_BAD_TOKEN,
       {"The token ", "below n = 3233"}},
      {"a token that decrypts to no character",
       [](F& t, std::string& spelt) {
         spelt = t.write("d.txt", "2753\n");
         return decryptmsg("391", spelt.c_str(), t.write("n.txt", "3233\n").c_str());
       },
       ENCRYPTDECRYPT_NOT_A_CHARACTER,
       {"The token \"391\" decrypts to a number above 255", "not the key it was made with"}},
  };
}

TEST_F(FailureDescription, NamesTheFileAsSpeltAndTheCauseOfEveryFailure) {
  for (const FailureCase& row : failureCases()) {
    SCOPED_TRACE(row.cause);
    for (const std::string& name : folder.names()) std::filesystem::remove_all(folder / name);
    releasefiles();
    std::string spelt;
    EXPECT_EQ(row.call(*this, spelt), row.result);
    const std::string description = lastFailure();
    EXPECT_NE(description.find("\"" + spelt + "\""), std::string::npos) << description;
    for (const std::string& part : row.holds) {
      EXPECT_NE(description.find(part), std::string::npos)
          << "\"" << part << "\" in " << description;
    }
    EXPECT_EQ(description.find_first_of("\r\n"), std::string::npos) << description;
    EXPECT_EQ(description.back(), '.') << description;
  }
  releasefiles();
}

// A key file that Notepad saved "with BOM", for each entry point and each key file it reads: the
// call reads the file's numbers as without the mark. The mark anywhere else, or cut short, is no
// number.
struct KeyFileSet {
  std::string e, n, d, pq;
};
struct MarkedKeyFile {
  std::string reader;
  std::string KeyFileSet::*marked;
  std::string numbers;  // as Notepad ends its lines
  std::function<int16_t(FailureDescription&, const KeyFileSet&)> call;
  int16_t success;
  int16_t failure;
  std::string output;   // a file the call writes, or ""
  std::string written;  // what it must hold
};

std::vector<MarkedKeyFile> markedKeyFiles() {
  using F = FailureDescription;
  const auto encrypting = [](F& t, const KeyFileSet& files) {
    return encryptmsg(65, files.e.c_str(), files.n.c_str(), t.pathOf("c.txt").c_str());
  };
  const auto decrypting = [](F&, const KeyFileSet& files) {
    return decryptmsg("2790", files.d.c_str(), files.n.c_str());
  };
  const auto multiplying = [](F& t, const KeyFileSet& files) {
    return calcn(files.pq.c_str(), t.pathOf("n-out.txt").c_str());
  };
  const auto deriving = [](F& t, const KeyFileSet& files) {
    return calcdfrome(files.pq.c_str(), files.e.c_str(), t.pathOf("d-out.txt").c_str());
  };
  const int16_t ok = ENCRYPTDECRYPT_OK;
  const int16_t failed = ENCRYPTDECRYPT_FAILED;
  const int16_t unreadable = ENCRYPTDECRYPT_KEY_UNREADABLE;
  return {
      {"encryptmsg's e file", &KeyFileSet::e, "17\r\n", encrypting, ok, failed, "c.txt", "2790+"},
      {"encryptmsg's n file", &KeyFileSet::n, "3233\r\n", encrypting, ok, failed, "c.txt", "2790+"},
      {"decryptmsg's d file", &KeyFileSet::d, "2753\r\n", decrypting, 65, unreadable, "", ""},
      {"decryptmsg's n file", &KeyFileSet::n, "3233\r\n", decrypting, 65, unreadable, "", ""},
      {"calcn's p,q file", &KeyFileSet::pq, "61\r\n53\r\n", multiplying, ok, failed, "n-out.txt",
       "3233\n"},
      {"calcdfrome's p,q file", &KeyFileSet::pq, "61\r\n53\r\n", deriving, ok, failed, "d-out.txt",
       "2753\n"},
      {"calcdfrome's e file", &KeyFileSet::e, "17\r\n", deriving, ok, failed, "d-out.txt",
       "2753\n"},
  };
}

TEST_F(FailureDescription, KeyFilesWithAUtf8ByteOrderMarkAreReadAsWithout) {
  const std::string mark = "\xEF\xBB\xBF";
  for (const MarkedKeyFile& row : markedKeyFiles()) {
    SCOPED_TRACE(row.reader);
    for (const std::string& name : folder.names()) std::filesystem::remove_all(folder / name);
    releasefiles();
    KeyFileSet files{write("e.txt", "17\n"), write("n.txt", "3233\n"), write("d.txt", "2753\n"),
                     write("pq.txt", "61\n53\n")};
    files.*row.marked = write("marked.txt", mark + row.numbers);
    EXPECT_EQ(row.call(*this, files), row.success) << lastFailure();
    EXPECT_EQ(lastFailure(), "");
    if (!row.output.empty()) {
      EXPECT_EQ(readFile(pathOf(row.output)), row.written);
    }

    const std::size_t secondLine = row.numbers.find('\n') + 1;
    const std::vector<std::string> misplaced{
        mark.substr(0, 2) + row.numbers,
        mark + mark + row.numbers,
        row.numbers.substr(0, secondLine) + mark + row.numbers.substr(secondLine),
        mark,
    };
    for (std::size_t index = 0; index < misplaced.size(); ++index) {
      SCOPED_TRACE("misplaced mark " + std::to_string(index));
      files.*row.marked = write("misplaced-" + std::to_string(index) + ".txt", misplaced[index]);
      EXPECT_EQ(row.call(*this, files), row.failure);
      const std::string description = lastFailure();
      EXPECT_NE(description.find("\"" + files.*row.marked + "\""), std::string::npos)
          << description;
      EXPECT_NE(description.find(index == 3 ? "holds no number" : "which is not a number"),
                std::string::npos)
          << description;
    }
  }
  releasefiles();
}

TEST(EngineVersion, IsTheLibrarysMajorAndMinorVersion) {
  EXPECT_EQ(engineversion(), ENGINE_VERSION_MAJOR * 256 + ENGINE_VERSION_MINOR);
  EXPECT_GE(engineversion(), 256);
}

}  // namespace
}  // namespace engine::testing
