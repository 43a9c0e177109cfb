/*
 * Turns a table key into four small text files, one number to a line, and fetches the engine's
 * failure text in two calls: length first, then text.
 */
#include "key_files_fixture.h"

#include "encryptdecrypt.h"

namespace engine::testing {

std::string KeyFilesTest::write(const std::string& name, const std::string& text) {
  writeFile(folder / name, text);
  return pathOf(name);
}

KeyPaths KeyFilesTest::writeKey(const TableKey& key) {
  return {write(key.name + "-e.txt", key.e + "\n"), write(key.name + "-d.txt", key.d + "\n"),
          write(key.name + "-n.txt", key.n + "\n"),
          write(key.name + "-pq.txt", key.p + "\n" + key.q + "\n")};
}

std::string lastFailure() {
  const int16_t length = lastfailure(nullptr, 0);
  // The 0xff filler proves that the terminating zero came from the call.
  std::string text(static_cast<std::size_t>(length) + 1, '\xff');
  EXPECT_EQ(lastfailure(text.data(), static_cast<int16_t>(text.size())), length);
  EXPECT_EQ(text.back(), '\0');
  text.pop_back();
  return text;
}

}  // namespace engine::testing
