#pragma once
// One table per key for the few keys used most recently. A key is the pair of parsed key files
// it came from (e and n, or d and n); files that were read again with the same numbers find their
// old table, so a key file rewritten with the same key keeps its cached tokens.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "keyfiles/key_number_parser.h"

namespace engine {

template <typename Table>
class RecentKeyTables {
 public:
  using Numbers = std::shared_ptr<const KeyNumbers>;

  explicit RecentKeyTables(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

  // The table of the key, default-constructed when the key is new; `fresh` tells which.
  Table& tableFor(const Numbers& exponent, const Numbers& modulus, bool& fresh) {
    auto found = std::find_if(keys_.begin(), keys_.end(), [&](const Key& key) {
      return same(key.exponent, exponent) && same(key.modulus, modulus);
    });
    fresh = found == keys_.end();
    if (fresh) {
      if (keys_.size() == capacity_) keys_.pop_back();
      keys_.insert(keys_.begin(), Key{exponent, modulus, std::make_unique<Table>()});
    } else {
      std::rotate(keys_.begin(), found, found + 1);
      // Later lookups of the same key then succeed on the pointers alone.
      keys_.front().exponent = exponent;
      keys_.front().modulus = modulus;
    }
    return *keys_.front().table;
  }

 private:
  struct Key {
    Numbers exponent, modulus;
    std::unique_ptr<Table> table;
  };

  static bool same(const Numbers& a, const Numbers& b) { return a == b || *a == *b; }

  const std::size_t capacity_;
  std::vector<Key> keys_;  // most recently used first
};

}  // namespace engine
