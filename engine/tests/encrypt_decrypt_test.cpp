// Encryption and decryption through the entry points, with the committed table keys.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "encryptdecrypt.h"
#include "key_files_fixture.h"

namespace engine::testing {
namespace {

// The tokens of one line of a cipher file, without their "+".
std::vector<std::string> tokensOf(const std::string& line) {
  std::vector<std::string> tokens;
  std::size_t start = 0;
  for (std::size_t plus = line.find('+'); plus != std::string::npos; plus = line.find('+', start)) {
    tokens.push_back(line.substr(start, plus - start));
    start = plus + 1;
  }
  EXPECT_EQ(start, line.size()) << "text after the last +";
  return tokens;
}

class Encryption : public KeyFilesTest {};

TEST_F(Encryption, GivesTheTableTokens) {
  std::map<std::string, std::vector<TableToken>> byKey;
  for (const TableToken& token : tableTokens()) byKey[token.keyName].push_back(token);
  ASSERT_EQ(byKey.size(), 2u);
  for (const auto& [name, tokens] : byKey) {
    const KeyPaths key = writeKey(tableKey(name));
    const std::string cipher = write(name + "-cipher.txt", "");
    std::string expected;
    for (const TableToken& token : tokens) {
      ASSERT_EQ(encryptmsg(static_cast<int16_t>(token.code), key.e.c_str(), key.n.c_str(),
                           cipher.c_str()),
                ENCRYPTDECRYPT_OK)
          << name << " " << token.code;
      expected += token.token + "+";
      const int16_t decrypted = decryptmsg(token.token.c_str(), key.d.c_str(), key.n.c_str());
      EXPECT_EQ(decrypted, token.code <= 255 ? token.code : ENCRYPTDECRYPT_NOT_A_CHARACTER)
          << name << " " << token.code;
    }
    EXPECT_EQ(readFile(cipher), expected) << name;
  }
}

TEST_F(Encryption, RoundTripsEveryByteAndLineBreak) {
  for (const TableKey& table : tableKeys()) {
    const KeyPaths key = writeKey(table);
    const std::string cipher = write(table.name + "-cipher.txt", "");
    for (int code = 0; code < 256; ++code) {
      ASSERT_EQ(
          encryptmsg(static_cast<int16_t>(code), key.e.c_str(), key.n.c_str(), cipher.c_str()),
          ENCRYPTDECRYPT_OK);
      if (code % 64 == 63) {
        ASSERT_EQ(putenter(cipher.c_str()), ENCRYPTDECRYPT_OK);
      }
    }
    const std::string text = readFile(cipher);
    std::vector<int> decrypted;
    std::size_t lines = 0;
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2, ++lines) {
      for (const std::string& token : tokensOf(text.substr(start, end - start))) {
        decrypted.push_back(decryptmsg(token.c_str(), key.d.c_str(), key.n.c_str()));
      }
    }
    EXPECT_EQ(lines, 4u) << table.name;
    ASSERT_EQ(decrypted.size(), 256u) << table.name;
    for (int code = 0; code < 256; ++code) EXPECT_EQ(decrypted[code], code) << table.name;
  }
}

TEST_F(Encryption, RefusesCodesOutsideTheKeyAndDegenerateKeys) {
  const KeyPaths textbook = writeKey(tableKey("textbook"));
  const std::string cipher = write("cipher.txt", "12+");
  struct Case {
    int16_t code;
    std::string e, n;
  };
  const std::vector<Case> cases = {
      {-1, textbook.e, textbook.n},
      {3233, textbook.e, textbook.n},
      {32767, textbook.e, textbook.n},
      {INT16_MIN, textbook.e, textbook.n},
      {0, write("zero.txt", "0\n"), textbook.n},
      {0, textbook.e, write("one.txt", "1\n")},
      {0, textbook.e, write("zero-n.txt", "0\n")},
      {65, textbook.e, write("small-n.txt", "0x41\n")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encryptmsg(c.code, c.e.c_str(), c.n.c_str(), cipher.c_str()), ENCRYPTDECRYPT_FAILED)
        << c.code << " " << readFile(c.e) << readFile(c.n);
  }
  EXPECT_EQ(readFile(cipher), "12+");
  EXPECT_EQ(encryptmsg(3232, textbook.e.c_str(), textbook.n.c_str(), cipher.c_str()),
            ENCRYPTDECRYPT_OK);
}

// Key file texts that no entry point takes as an e, d or n file.
std::vector<std::string> malformedSingleKeys() {
  return {"", "\n", "17x\n", "+17\n", "-17\n", "1 7\n", "17\n19\n", std::string(20000, '9')};
}

TEST_F(Encryption, FailsWithoutAppendingForEveryUnreadableKey) {
  const KeyPaths textbook = writeKey(tableKey("textbook"));
  const std::string cipher = write("cipher.txt", "");
  std::vector<std::string> bad = {pathOf("missing.txt"), folder.path().string(), ""};
  for (const std::string& text : malformedSingleKeys()) {
    bad.push_back(write("bad" + std::to_string(bad.size()) + ".txt", text));
  }
  for (const std::string& path : bad) {
    EXPECT_EQ(encryptmsg(65, path.c_str(), textbook.n.c_str(), cipher.c_str()),
              ENCRYPTDECRYPT_FAILED)
        << path;
    EXPECT_EQ(encryptmsg(65, textbook.e.c_str(), path.c_str(), cipher.c_str()),
              ENCRYPTDECRYPT_FAILED)
        << path;
  }
  EXPECT_EQ(encryptmsg(65, nullptr, textbook.n.c_str(), cipher.c_str()), ENCRYPTDECRYPT_FAILED);
  EXPECT_EQ(encryptmsg(65, textbook.e.c_str(), nullptr, cipher.c_str()), ENCRYPTDECRYPT_FAILED);
  EXPECT_EQ(encryptmsg(65, textbook.e.c_str(), textbook.n.c_str(), nullptr), ENCRYPTDECRYPT_FAILED);
  EXPECT_EQ(readFile(cipher), "");
}

// Each token the first of a run in a cipher file of its own: within one run a key file
// rewritten with other numbers fails the run (see cipher_file_test.cpp).
TEST_F(Encryption, UsesAKeyFileRewrittenBetweenTwoCalls) {
  const KeyPaths textbook = writeKey(tableKey("textbook"));
  std::string tokens;
  for (const char* e : {"17\n", "01\n", "17\n"}) {
    // Same size, same inode, most likely the same time stamp: e = 1 leaves every code as it is.
    writeFile(textbook.e, e);
    const std::string cipher = write("cipher-" + std::to_string(tokens.size()) + ".txt", "");
    ASSERT_EQ(encryptmsg(65, textbook.e.c_str(), textbook.n.c_str(), cipher.c_str()),
              ENCRYPTDECRYPT_OK);
    tokens += readFile(cipher);
  }
  EXPECT_EQ(tokens, "2790+65+2790+");
}

class Decryption : public KeyFilesTest {};

TEST_F(Decryption, AnswersAboveACharacterForEveryTokenThatIsNotADecimalBelowN) {
  const KeyPaths textbook = writeKey(tableKey("textbook"));
  const std::vector<std::string> tokens = {
      "",      "\n2790", "2790\n", " 2790", "2790 ",
      "+2790", "-2790",  "27a0",   "0x41",  "02790",
      "00",    "3233",   "3234",   "99999", std::string(5000, '9'),
      "2790\r"};
  for (const std::string& token : tokens) {
    EXPECT_EQ(decryptmsg(token.c_str(), textbook.d.c_str(), textbook.n.c_str()),
              ENCRYPTDECRYPT_BAD_TOKEN)
        << '"' << token << '"';
  }
  EXPECT_EQ(decryptmsg(nullptr, textbook.d.c_str(), textbook.n.c_str()), ENCRYPTDECRYPT_BAD_TOKEN);
  EXPECT_EQ(decryptmsg("0", textbook.d.c_str(), textbook.n.c_str()), 0);
  EXPECT_EQ(decryptmsg("2790", textbook.d.c_str(), textbook.n.c_str()), 65);
}

TEST_F(Decryption, AnswersMinusOneForEveryUnreadableOrDegenerateKey) {
  const KeyPaths textbook = writeKey(tableKey("textbook"));
  std::vector<std::string> bad = {pathOf("missing.txt"), folder.path().string(), "",
                                  write("zero.txt", "0\n")};
  for (const std::string& text : malformedSingleKeys()) {
    bad.push_back(write("bad" + std::to_string(bad.size()) + ".txt", text));
  }
  // A token that is bad too: the unreadable key is what the caller hears about.
  for (const char* token : {"2790", "x"}) {
    for (const std::string& path : bad) {
      EXPECT_EQ(decryptmsg(token, path.c_str(), textbook.n.c_str()), ENCRYPTDECRYPT_KEY_UNREADABLE)
          << path;
      EXPECT_EQ(decryptmsg(token, textbook.d.c_str(), path.c_str()), ENCRYPTDECRYPT_KEY_UNREADABLE)
          << path;
    }
    EXPECT_EQ(decryptmsg(token, textbook.d.c_str(), write("one.txt", "1\n").c_str()),
              ENCRYPTDECRYPT_KEY_UNREADABLE);
  }
  EXPECT_EQ(decryptmsg("2790", nullptr, textbook.n.c_str()), ENCRYPTDECRYPT_KEY_UNREADABLE);
  EXPECT_EQ(decryptmsg("2790", textbook.d.c_str(), nullptr), ENCRYPTDECRYPT_KEY_UNREADABLE);
}

TEST_F(Decryption, UsesAKeyFileRewrittenBetweenTwoCalls) {
  const KeyPaths textbook = writeKey(tableKey("textbook"));
  ASSERT_EQ(decryptmsg("2790", textbook.d.c_str(), textbook.n.c_str()), 65);
  // Same size, same inode, most likely the same time stamp: d = 1 leaves every token as it is.
  writeFile(textbook.d, "0001\n");
  EXPECT_EQ(decryptmsg("2790", textbook.d.c_str(), textbook.n.c_str()),
            ENCRYPTDECRYPT_NOT_A_CHARACTER);
  EXPECT_EQ(decryptmsg("65", textbook.d.c_str(), textbook.n.c_str()), 65);
  writeFile(textbook.d, "2753\n");
  EXPECT_EQ(decryptmsg("2790", textbook.d.c_str(), textbook.n.c_str()), 65);
}

}  // namespace
}  // namespace engine::testing
