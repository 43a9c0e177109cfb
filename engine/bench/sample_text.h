#pragma once
// The text the encryption benchmarks encrypt: lines of words of ordinary prose, a few of them
// outside ASCII, about 70 characters each, the same on every run and every system.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace engine::bench {

inline std::vector<std::string> sampleLines(std::size_t textBytes) {
  static const std::array<const char*, 24> words = {
      "the",   "key", "of",       "a",     "message", "prime", "modulus", "is",
      "and",   "to",  "encrypt,", "every", "letter",  "one",   "at",      "time.",
      "Alice", "Bob", "café",     "naïve", "number",  "d",     "e",       "n;"};
  std::vector<std::string> lines;
  std::size_t total = 0;
  unsigned state = 12345;
  std::string line;
  while (total < textBytes) {
    state = state * 1103515245u + 12345u;
    line += words[(state >> 16) % words.size()];
    if (line.size() > 64) {
      lines.push_back(line);
      total += line.size() + 2;
      line.clear();
    } else {
      line += ' ';
    }
  }
  return lines;
}

}  // namespace engine::bench
