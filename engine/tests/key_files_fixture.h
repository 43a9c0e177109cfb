#pragma once
// Key files of the committed table keys in a temporary folder, for tests that call the entry
// points as the program does: with paths as text.

#include <gtest/gtest.h>

#include <string>

#include "rsa_tables.h"
#include "temporary_folder.h"

namespace engine::testing {

struct KeyPaths {
  std::string e, d, n, pq;
};

class KeyFilesTest : public ::testing::Test {
 protected:
  // Writes the key's e, d, n and p,q files into the test's folder under names that start with
  // the key's name.
  KeyPaths writeKey(const TableKey& key);
  std::string pathOf(const std::string& name) const { return (folder / name).string(); }
  std::string write(const std::string& name, const std::string& text);

  TemporaryFolder folder;
};

// The calling thread's lastfailure, read with a buffer of exactly its size.
std::string lastFailure();

}  // namespace engine::testing
