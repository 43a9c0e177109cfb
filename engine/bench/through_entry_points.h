#pragma once
// Encryption and decryption of a text through the entry points, one call per character or token
// as the program makes them; each gives the seconds it took. Shared by the benchmarks of both
// systems.

#include <chrono>
#include <cstdint>
#include <fstream>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "encryptdecrypt.h"

namespace engine::bench {

inline double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Every character of `lines` to the cipher file, with putenter after each line; the cipher file
// starts empty, as the program creates it.
inline double encryptThroughEntryPoints(const std::string& e, const std::string& n,
                                        const std::string& cipher,
                                        const std::vector<std::string>& lines) {
  std::ofstream(cipher, std::ios::binary | std::ios::trunc).close();
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& line : lines) {
    for (const char c : line) {
      if (encryptmsg(static_cast<unsigned char>(c), e.c_str(), n.c_str(), cipher.c_str()) ==
          ENCRYPTDECRYPT_FAILED) {
        throw std::runtime_error("encryptmsg failed");
      }
    }
    if (putenter(cipher.c_str()) == ENCRYPTDECRYPT_FAILED) {
      throw std::runtime_error("putenter failed");
    }
  }
  return secondsSince(start);
}

// Every token of the cipher text, line by line, to decryptmsg; the text must come back as `lines`.
inline double decryptThroughEntryPoints(std::istream& cipher, const std::string& d,
                                        const std::string& n,
                                        const std::vector<std::string>& lines) {
  const auto start = std::chrono::steady_clock::now();
  std::string line;
  std::size_t lineNumber = 0;
  std::string decrypted;
  while (std::getline(cipher, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    decrypted.clear();
    std::size_t begin = 0;
    for (std::size_t plus = line.find('+'); plus != std::string::npos;
         plus = line.find('+', begin)) {
      line[plus] = '\0';
      const std::int16_t code = decryptmsg(line.c_str() + begin, d.c_str(), n.c_str());
      if (code < 0 || code > 255) throw std::runtime_error("decryptmsg failed");
      decrypted += static_cast<char>(code);
      begin = plus + 1;
    }
    if (lineNumber >= lines.size() || decrypted != lines[lineNumber]) {
      throw std::runtime_error("decryption gave other text");
    }
    ++lineNumber;
  }
  if (lineNumber != lines.size()) throw std::runtime_error("decryption lost lines");
  return secondsSince(start);
}

}  // namespace engine::bench
