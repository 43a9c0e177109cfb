// Names that reach the engine through the ANSI code page: a character the code page lacks arrives
// as "?", which no Windows file name holds. Every entry point refuses such a name before it looks
// at any file, and says why.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "encryptdecrypt.h"
#include "key_files_fixture.h"

namespace engine::testing {
namespace {

class AnsiCodePageNames : public KeyFilesTest {
 public:
  using KeyFilesTest::pathOf;
};

struct KeyFiles {
  std::string e, n, d, pq;
};

// One row for each file name an entry point takes: the call with `name` in that place.
struct NamedArgument {
  std::string place;
  std::function<int16_t(const std::string& name, const KeyFiles& files)> call;
  int16_t failure;
};

std::vector<NamedArgument> namedArguments(AnsiCodePageNames& t) {
  const std::string cipher = t.pathOf("c.txt");
  const int16_t failed = ENCRYPTDECRYPT_FAILED;
  return {
      {"encryptmsg's e file",
       [=](const std::string& name, const KeyFiles& files) {
         return encryptmsg(65, name.c_str(), files.n.c_str(), cipher.c_str());
       },
       failed},
      {"encryptmsg's n file",
       [=](const std::string& name, const KeyFiles& files) {
         return encryptmsg(65, files.e.c_str(), name.c_str(), cipher.c_str());
       },
       failed},
      {"encryptmsg's cipher file",
       [](const std::string& name, const KeyFiles& files) {
         return encryptmsg(65, files.e.c_str(), files.n.c_str(), name.c_str());
       },
       failed},
      {"putenter's cipher file",
       [](const std::string& name, const KeyFiles&) { return putenter(name.c_str()); }, failed},
      {"decryptmsg's d file",
       [](const std::string& name, const KeyFiles& files) {
         return decryptmsg("2790", name.c_str(), files.n.c_str());
       },
       ENCRYPTDECRYPT_KEY_UNREADABLE},
      {"decryptmsg's n file",
       [](const std::string& name, const KeyFiles& files) {
         return decryptmsg("2790", files.d.c_str(), name.c_str());
       },
       ENCRYPTDECRYPT_KEY_UNREADABLE},
      {"calcn's p,q file",
       [&t](const std::string& name, const KeyFiles&) {
         return calcn(name.c_str(), t.pathOf("n-out.txt").c_str());
       },
       failed},
      {"calcn's n file",
       [](const std::string& name, const KeyFiles& files) {
         return calcn(files.pq.c_str(), name.c_str());
       },
       failed},
      {"calcdfrome's p,q file",
       [&t](const std::string& name, const KeyFiles& files) {
         return calcdfrome(name.c_str(), files.e.c_str(), t.pathOf("d-out.txt").c_str());
       },
       failed},
      {"calcdfrome's e file",
       [&t](const std::string& name, const KeyFiles& files) {
         return calcdfrome(files.pq.c_str(), name.c_str(), t.pathOf("d-out.txt").c_str());
       },
       failed},
      {"calcdfrome's d file",
       [](const std::string& name, const KeyFiles& files) {
         return calcdfrome(files.pq.c_str(), files.e.c_str(), name.c_str());
       },
       failed},
      {"findprime's prime file",
       [](const std::string& name, const KeyFiles&) { return findprime(16, name.c_str()); },
       failed},
      {"findprimeprogress's prime file",
       [](const std::string& name, const KeyFiles&) {
         return findprimeprogress(16, name.c_str(), nullptr, nullptr);
       },
       failed},
  };
}

TEST_F(AnsiCodePageNames, AreRefusedBeforeAnyFileIsMadeAndTheDescriptionSaysWhy) {
  const KeyFiles files{write("e.txt", "17\n"), write("n.txt", "3233\n"), write("d.txt", "2753\n"),
                       write("pq.txt", "61\n53\n")};
  const std::vector<std::string> before = folder.names();
  // "Δelta" as a conversion to Windows-1252 leaves it, in a folder and as a file.
  for (const std::string& name : {pathOf("?elta.txt"), pathOf("?elta\\small.txt")}) {
    for (const NamedArgument& row : namedArguments(*this)) {
      SCOPED_TRACE(row.place + " named " + name);
      releasefiles();
      EXPECT_EQ(row.call(name, files), row.failure);
      const std::string description = lastFailure();
      EXPECT_NE(description.find("\"" + name + "\" has \"?\" in its name"), std::string::npos)
          << description;
      EXPECT_NE(description.find("ANSI code page"), std::string::npos) << description;
      EXPECT_EQ(folder.names(), before);
    }
  }
  releasefiles();
}

// The "?" of a path in the system's own syntax is no character of a name.
TEST_F(AnsiCodePageNames, LeaveThePrefixOfTheSystemsOwnSyntaxAlone) {
  const std::string pq = write("pq.txt", "61\n53\n");
  const std::string n = "\\\\?\\" + pathOf("n.txt");
  ASSERT_EQ(calcn(pq.c_str(), n.c_str()), ENCRYPTDECRYPT_OK) << lastFailure();
  EXPECT_EQ(readFile(pathOf("n.txt")), "3233\n");
}

}  // namespace
}  // namespace engine::testing
