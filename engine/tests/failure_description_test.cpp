// lastfailure: each thread's description of its most recent call, and engineversion.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "encryptdecrypt.h"
#include "key_files_fixture.h"

namespace engine::testing {
namespace {

// The calling thread's description, read with a buffer of exactly its size.
std::string lastFailure() {
  const int16_t length = lastfailure(nullptr, 0);
  std::string text(static_cast<std::size_t>(length) + 1, '\xff');
  EXPECT_EQ(lastfailure(text.data(), static_cast<int16_t>(text.size())), length);
  EXPECT_EQ(text.back(), '\0');
  text.pop_back();
  return text;
}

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
  // Reading it changes nothing.
  EXPECT_EQ(lastFailure(), whole);
}

TEST_F(FailureDescription, BelongsToTheThreadThatMadeTheCall) {
  const std::string pq = write("pq.txt", "61\n53\n");
  ASSERT_EQ(findprime(1, pathOf("prime.txt").c_str()), ENCRYPTDECRYPT_FAILED);
  const std::string mine = lastFailure();
  std::string others;
  std::string othersAfterSuccess = "not read";
  std::thread other([&] {
    others = lastFailure();
    calcn(pq.c_str(), pathOf("n.txt").c_str());
    othersAfterSuccess = lastFailure();
  });
  other.join();
  EXPECT_EQ(others, "");
  EXPECT_EQ(othersAfterSuccess, "");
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
      {"n below 2",
       encrypting(0, "17\n", "1\n", 'n'),
       failed,
       {"The n file ", "n = 1", "at least 2"}},
      {"e below 1",
       encrypting(65, "0\n", "3233\n", 'e'),
       failed,
       {"The e file ", "e = 0", "at least 1"}},
      {"a character code not below n",
       encrypting(233, "7\n", "187\n", 'n'),
       failed,
       {"The character code 233 ", "n = 187", "n file "}},
      {"a cipher file written by someone else within the run",
       changingTheRun([](F&, const std::string& cipher) { writeFile(cipher, "2790+\r\n1+"); }),
       failed,
       {"The cipher file ", "changed within the run", "9 bytes", "7 that the run left"}},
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

TEST_F(FailureDescription, KeyFilesWithAUtf8ByteOrderMarkAreReadAsWithout) {
  const std::string e = write("e.txt",
                              "\xEF\xBB\xBF"
                              "17\r\n");
  const std::string n = write("n.txt",
                              "\xEF\xBB\xBF"
                              "3233\r\n");
  const std::string pq = write("pq.txt",
                               "\xEF\xBB\xBF"
                               "61\r\n53\r\n");
  const std::string cipher = pathOf("c.txt");
  writeFile(cipher, "");
  EXPECT_EQ(encryptmsg(65, e.c_str(), n.c_str(), cipher.c_str()), ENCRYPTDECRYPT_OK);
  EXPECT_EQ(readFile(cipher), "2790+");
  EXPECT_EQ(calcn(pq.c_str(), pathOf("n-out.txt").c_str()), ENCRYPTDECRYPT_OK);
  EXPECT_EQ(calcdfrome(pq.c_str(), e.c_str(), pathOf("d.txt").c_str()), ENCRYPTDECRYPT_OK);
  EXPECT_EQ(readFile(pathOf("d.txt")), "2753\n");
  // Only at the start, and only the whole mark: anywhere else it is no number.
  for (const std::string& text : {std::string("17\n\xEF\xBB\xBF"),
                                  std::string("\xEF\xBB"
                                              "17\n"),
                                  std::string("\xEF\xBB\xBF\xEF\xBB\xBF"
                                              "17\n")}) {
    const std::string bad = write("bad-e.txt", text);
    EXPECT_EQ(calcdfrome(pq.c_str(), bad.c_str(), pathOf("d2.txt").c_str()), ENCRYPTDECRYPT_FAILED);
    EXPECT_NE(lastFailure().find("not a number"), std::string::npos) << lastFailure();
  }
  releasefiles();
}

TEST(EngineVersion, IsTheLibrarysMajorAndMinorVersion) {
  EXPECT_EQ(engineversion(), ENGINE_VERSION_MAJOR * 256 + ENGINE_VERSION_MINOR);
  EXPECT_GE(engineversion(), 256);
}

}  // namespace
}  // namespace engine::testing
