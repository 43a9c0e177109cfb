#pragma once
// The committed tables of keys and tokens in tests/data, computed outside the engine.

#include <string>
#include <vector>

namespace engine::testing {

struct TableKey {
  std::string name;
  std::string p, q, e, n, d;  // decimal
};

struct TableToken {
  std::string keyName;
  int code = 0;
  std::string token;
};

std::vector<TableKey> tableKeys();
std::vector<TableToken> tableTokens();
const TableKey& tableKey(const std::string& name);

}  // namespace engine::testing
