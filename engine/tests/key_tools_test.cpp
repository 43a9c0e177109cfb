// calcn and calcdfrome through the entry points.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "case_tables/case_table.h"
#include "drives/text_paths.h"
#include "encryptdecrypt.h"
#include "key_files_fixture.h"

namespace engine::testing {
namespace {

// The numbers stay text, so they reach the key files exactly as the table spells them; reason only
// serves the failure message.
struct RefusedKey {
  std::string reason, p, q, e;
};

std::vector<RefusedKey> refusedKeys() {
  std::vector<RefusedKey> keys;
  for (const auto& line :
       case_tables::readCaseTable(std::string(ENGINE_TEST_DATA) + "/rsa_refused_keys.txt")) {
    std::istringstream fields(line.text);
    RefusedKey key;
    // Fields are split at blanks, so a reason must be a single word. The key is new for each line,
    // so a short line leaves empty fields and not those of the line before.
    fields >> key.reason >> key.p >> key.q >> key.e;
    keys.push_back(key);
  }
  return keys;
}

mode_t permissionsOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  // The mask drops the file type and keeps the permission bits: 0100600 for a regular file becomes
  // 0600.
  return status.st_mode & 07777;
}

class KeyTools : public KeyFilesTest {
 protected:
  // Names of the file at `path`: the path itself, as a drive path with "\" between folders, a
  // symbolic link to it and a second hard link.
  std::vector<std::string> namesOf(const std::string& path) {
    // "/tmp/a.txt" becomes "c:\tmp\a.txt", so the path has to be absolute.
    std::string drivePath = "c:" + path;
    std::replace(drivePath.begin(), drivePath.end(), '/', '\\');
    // Both links are new entries in the same folder and creating them throws if they exist, so
    // call this once for a path, and before listing the folder.
    std::filesystem::create_symlink(path, path + ".link");
    std::filesystem::create_hard_link(path, path + ".hard");
    return {path, drivePath, path + ".link", path + ".hard"};
  }
};

TEST_F(KeyTools, DeriveTheTableKeys) {
  for (const TableKey& table : tableKeys()) {
    const KeyPaths key = writeKey(table);
    const std::string n = pathOf(table.name + "-n-out.txt");
    const std::string d = pathOf(table.name + "-d-out.txt");
    ASSERT_EQ(calcn(key.pq.c_str(), n.c_str()), ENCRYPTDECRYPT_OK) << table.name;
    ASSERT_EQ(calcdfrome(key.pq.c_str(), key.e.c_str(), d.c_str()), ENCRYPTDECRYPT_OK)
        << table.name;
    EXPECT_EQ(readFile(n), table.n + "\n");
    EXPECT_EQ(readFile(d), table.d + "\n");
    EXPECT_EQ(permissionsOf(d), 0600u);
  }
}

TEST_F(KeyTools, ReadHexadecimalAndBlanks) {
  const std::string pq = write("pq.txt", "  0x3d \r\n\r\n 0x35\t\r\n");
  const std::string e = write("e.txt", "0X11");
  ASSERT_EQ(calcn(pq.c_str(), pathOf("n.txt").c_str()), ENCRYPTDECRYPT_OK);
  ASSERT_EQ(calcdfrome(pq.c_str(), e.c_str(), pathOf("d.txt").c_str()), ENCRYPTDECRYPT_OK);
  // 0x3d is 61, 0x35 is 53 and 0X11 is 17, so n = 61 * 53 = 3233. d is the inverse of e modulo 60
  // * 52 = 3120: 17 * 2753 = 46801 = 15 * 3120 + 1. Modulo the least common multiple, 780, it
  // would be 413, which this test does not accept.
  EXPECT_EQ(readFile(pathOf("n.txt")), "3233\n");
  EXPECT_EQ(readFile(pathOf("d.txt")), "2753\n");
}

TEST_F(KeyTools, RefuseEveryKeyWithoutD) {
  // The output exists beforehand, so a refusal must also leave an old d untouched, not merely
  // avoid creating one.
  const std::string d = write("d.txt", "kept\n");
  for (const RefusedKey& key : refusedKeys()) {
    const std::string pq = write("pq.txt", key.p + "\n" + key.q + "\n");
    const std::string e = write("e.txt", key.e + "\n");
    EXPECT_NE(calcdfrome(pq.c_str(), e.c_str(), d.c_str()), ENCRYPTDECRYPT_OK)
        << key.reason << " " << key.p << " " << key.q << " " << key.e;
  }
  EXPECT_EQ(readFile(d), "kept\n");
  // pq.txt and e.txt are reused for each key, so a further name here would be something a refused
  // call left behind.
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"d.txt", "e.txt", "pq.txt"}));
}

TEST_F(KeyTools, FailOnUnreadableFilesAndWriteNothing) {
  const KeyPaths textbook = writeKey(tableKey("textbook"));
  // A missing file, a folder and an empty path come first; the texts below then get names numbered
  // from bad-pq3.txt, as the list already holds three.
  std::vector<std::string> badPq = {pathOf("missing.txt"), folder.path().string(), ""};
  for (const char* text : {"", "\n", "61\n", "61\n\n", "61\n53\n7\n", "61 53\n", "61\n5x3\n",
                           "-61\n53\n", "61\n+53\n", "6l\n53\n"}) {
    badPq.push_back(write("bad-pq" + std::to_string(badPq.size()) + ".txt", text));
  }
  for (const std::string& pq : badPq) {
    EXPECT_NE(calcn(pq.c_str(), pathOf("n.txt").c_str()), ENCRYPTDECRYPT_OK) << pq;
    EXPECT_NE(calcdfrome(pq.c_str(), textbook.e.c_str(), pathOf("d.txt").c_str()),
              ENCRYPTDECRYPT_OK)
        << pq;
  }
  // p and q are good here, so the failure must come from e. Two numbers parse well enough as a key
  // text, but e has to be exactly one.
  for (const std::string& e : {pathOf("missing.txt"), write("bad-e1.txt", "17\n19\n"),
                               write("bad-e2.txt", "seventeen\n"), write("bad-e3.txt", "")}) {
    EXPECT_NE(calcdfrome(textbook.pq.c_str(), e.c_str(), pathOf("d.txt").c_str()),
              ENCRYPTDECRYPT_OK)
        << e;
  }
  EXPECT_NE(calcn(nullptr, pathOf("n.txt").c_str()), ENCRYPTDECRYPT_OK);
  EXPECT_NE(calcn(textbook.pq.c_str(), nullptr), ENCRYPTDECRYPT_OK);
  EXPECT_NE(calcdfrome(nullptr, textbook.e.c_str(), pathOf("d.txt").c_str()), ENCRYPTDECRYPT_OK);
  EXPECT_NE(calcdfrome(textbook.pq.c_str(), nullptr, pathOf("d.txt").c_str()), ENCRYPTDECRYPT_OK);
  EXPECT_NE(calcdfrome(textbook.pq.c_str(), textbook.e.c_str(), nullptr), ENCRYPTDECRYPT_OK);
  // writeKey names its files textbook-n.txt and textbook-d.txt, so n.txt and d.txt could only come
  // from one of the calls above.
  EXPECT_FALSE(std::filesystem::exists(folder / "n.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder / "d.txt"));
}

TEST_F(KeyTools, FailWhereTheOutputCannotBeWritten) {
  const KeyPaths textbook = writeKey(tableKey("textbook"));
  write("plain", "not a folder");
  for (const std::string& out : {pathOf("missing/out.txt"), pathOf("plain/out.txt"),
                                 folder.path().string(), std::string()}) {
    EXPECT_NE(calcn(textbook.pq.c_str(), out.c_str()), ENCRYPTDECRYPT_OK) << out;
    EXPECT_NE(calcdfrome(textbook.pq.c_str(), textbook.e.c_str(), out.c_str()), ENCRYPTDECRYPT_OK)
        << out;
  }
  // Also shows that the missing parent folder was not created and no temporary file remained.
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"plain", "textbook-d.txt", "textbook-e.txt",
                                                      "textbook-n.txt", "textbook-pq.txt"}));
}

// Paths come as 8-bit text in the system's encoding (the ANSI code page on Windows): a folder and
// files named with letters beyond ASCII are the files read and written, and nothing else is left.
TEST_F(KeyTools, ReadAndWriteKeyFilesNamedBeyondAscii) {
  const KeyPaths textbook = writeKey(tableKey("textbook"));
  // "ç" and "é" are in every Western ANSI code page.
  const std::filesystem::path sub = folder.path() / std::filesystem::path(u8"t\u00e7");
  std::filesystem::create_directory(sub);
  // A char8_t path is taken as UTF-8 whatever the system's encoding; the same name as plain char
  // text would depend on it.
  const auto named = [&](const char8_t* name) { return sub / std::filesystem::path(name); };
  std::filesystem::copy_file(textbook.pq, named(u8"pq\u00e9.txt"));
  std::filesystem::copy_file(textbook.e, named(u8"e\u00e9.txt"));
  // Gives the text a caller would pass. The returned string is a temporary that lives until the
  // end of the full expression, so its c_str() is valid only within that call.
  const auto argument = [](const std::filesystem::path& path) {
    return drives::systemTextOfPath(path);
  };
  EXPECT_EQ(
      calcn(argument(named(u8"pq\u00e9.txt")).c_str(), argument(named(u8"n\u00e9.txt")).c_str()),
      ENCRYPTDECRYPT_OK);
  EXPECT_EQ(calcdfrome(argument(named(u8"pq\u00e9.txt")).c_str(),
                       argument(named(u8"e\u00e9.txt")).c_str(),
                       argument(named(u8"d\u00e9.txt")).c_str()),
            ENCRYPTDECRYPT_OK);
  EXPECT_EQ(readFile(named(u8"n\u00e9.txt")), "3233\n");
  EXPECT_EQ(readFile(named(u8"d\u00e9.txt")), "2753\n");
  std::vector<std::string> expected;
  for (const char8_t* name : {u8"d\u00e9.txt", u8"e\u00e9.txt", u8"n\u00e9.txt", u8"pq\u00e9.txt"})
    expected.push_back(std::filesystem::path(name).string());
  EXPECT_EQ(TemporaryFolder::namesIn(sub), expected);
}

// An output key file that is one of the call's input key files, under any of its names, is refused
// before anything is written; another file with the same text is written as usual.
TEST_F(KeyTools, RefuseToWriteOverAnInputKeyFile) {
  const KeyPaths key = writeKey(tableKey("textbook"));
  const std::string pqText = readFile(key.pq);
  const std::string eText = readFile(key.e);
  const std::vector<std::string> pqNames = namesOf(key.pq);
  const std::vector<std::string> eNames = namesOf(key.e);
  // Taken after namesOf, so that the links it made count as expected files.
  const std::vector<std::string> files = folder.names();
  for (const std::string& pq : pqNames) {
    // Both directions matter: the other name as the output, then as the input with the plain path
    // as the output.
    EXPECT_EQ(calcn(key.pq.c_str(), pq.c_str()), ENCRYPTDECRYPT_FAILED) << pq;
    EXPECT_EQ(calcn(pq.c_str(), key.pq.c_str()), ENCRYPTDECRYPT_FAILED) << pq;
    EXPECT_EQ(calcdfrome(key.pq.c_str(), key.e.c_str(), pq.c_str()), ENCRYPTDECRYPT_FAILED) << pq;
  }
  for (const std::string& e : eNames) {
    EXPECT_EQ(calcdfrome(key.pq.c_str(), key.e.c_str(), e.c_str()), ENCRYPTDECRYPT_FAILED) << e;
    EXPECT_EQ(calcdfrome(key.pq.c_str(), e.c_str(), key.e.c_str()), ENCRYPTDECRYPT_FAILED) << e;
  }
  EXPECT_EQ(readFile(key.pq), pqText);
  EXPECT_EQ(readFile(key.e), eText);
  EXPECT_EQ(folder.names(), files);
  // Same text but a different file: the refusal must go by the file's identity, not its contents.
  const std::string copy = write("pq-copy.txt", pqText);
  ASSERT_EQ(calcn(key.pq.c_str(), copy.c_str()), ENCRYPTDECRYPT_OK);
  EXPECT_EQ(readFile(copy), "3233\n");
}

TEST_F(KeyTools, RefuseAModulusTooLargeForAKeyFile) {
  // Two numbers of 40000 bits each are readable, their product of 80000 bits would not be.
  const std::string big = "0x8" + std::string(9999, '1');
  const std::string pq = write("pq.txt", big + "\n" + big + "\n");
  EXPECT_NE(calcn(pq.c_str(), pathOf("n.txt").c_str()), ENCRYPTDECRYPT_OK);
  EXPECT_FALSE(std::filesystem::exists(folder / "n.txt"));
}

}  // namespace
}  // namespace engine::testing
