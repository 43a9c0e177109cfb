#include "key_files_fixture.h"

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

}  // namespace engine::testing
