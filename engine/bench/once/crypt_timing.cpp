// Encryption and decryption through the entry points, one call per character or token as the
// program makes them, against the floor of that interface: the same tokens written with one
// unbuffered write each to a file that stays open. The standard library alone, so that it runs
// where the Google Benchmark bench is not built (Windows, under Wine), and the figures of two
// systems compare.
//   crypt_timing FOLDER [KIB]    (KIB of text, 256 unless given; FOLDER is made and emptied)
// Prints the seconds of each part, the microseconds per call and the ratios.

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "encryptdecrypt.h"
#include "sample_text.h"
#include "through_entry_points.h"

namespace {

using engine::bench::secondsSince;

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

struct Key {
  std::string e, d, n, cipher, floor;
  std::array<std::string, 256> tokens;  // each with its "+"
};

// A 2048-bit key with e = 65537 made by the engine's own findprime, calcn and calcdfrome, and the
// token of every character code, made by encryptmsg once.
Key makeKey(const std::filesystem::path& folder) {
  Key key;
  const std::string p = (folder / "p.txt").string(), q = (folder / "q.txt").string();
  const std::string pq = (folder / "pq.txt").string();
  key.e = (folder / "e.txt").string();
  key.d = (folder / "d.txt").string();
  key.n = (folder / "n.txt").string();
  key.cipher = (folder / "cipher.txt").string();
  key.floor = (folder / "floor.txt").string();
  writeText(key.e, "65537\n");
  for (int attempt = 0;; ++attempt) {
    if (attempt == 8) throw std::runtime_error("the engine could not make a key");
    if (findprime(1024, p.c_str()) != ENCRYPTDECRYPT_OK ||
        findprime(1024, q.c_str()) != ENCRYPTDECRYPT_OK) {
      continue;
    }
    writeText(pq, readText(p) + readText(q));
    if (calcn(pq.c_str(), key.n.c_str()) == ENCRYPTDECRYPT_OK &&
        calcdfrome(pq.c_str(), key.e.c_str(), key.d.c_str()) == ENCRYPTDECRYPT_OK) {
      break;
    }
  }
  writeText(key.cipher, "");
  for (int code = 0; code < 256; ++code) {
    if (encryptmsg(static_cast<std::int16_t>(code), key.e.c_str(), key.n.c_str(),
                   key.cipher.c_str()) == ENCRYPTDECRYPT_FAILED) {
      throw std::runtime_error("encryptmsg failed");
    }
  }
  releasefiles();
  std::istringstream tokens(readText(key.cipher));
  for (std::string& token : key.tokens) {
    if (!std::getline(tokens, token, '+')) throw std::runtime_error("a token is missing");
    token += '+';
  }
  return key;
}

double writeFloor(const Key& key, const std::vector<std::string>& lines) {
  const auto start = std::chrono::steady_clock::now();
  std::FILE* file = std::fopen(key.floor.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot open the floor file");
  // Unbuffered: one write of the system's for each token, as the engine makes.
  std::setvbuf(file, nullptr, _IONBF, 0);
  for (const std::string& line : lines) {
    for (const char c : line) {
      const std::string& token = key.tokens[static_cast<unsigned char>(c)];
      if (std::fwrite(token.data(), 1, token.size(), file) != token.size()) {
        throw std::runtime_error("write failed");
      }
    }
    if (std::fwrite("\r\n", 1, 2, file) != 2) throw std::runtime_error("write failed");
  }
  std::fclose(file);
  return secondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: crypt_timing FOLDER [KIB]\n";
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    const std::size_t kib = argc > 2 ? std::stoul(argv[2]) : 256;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const Key key = makeKey(folder);
    const std::vector<std::string> lines = engine::bench::sampleLines(kib * 1024);
    std::size_t characters = 0;
    for (const std::string& line : lines) characters += line.size();
    const double floor = writeFloor(key, lines);
    const double encryption =
        engine::bench::encryptThroughEntryPoints(key.e, key.n, key.cipher, lines);
    std::istringstream cipher(readText(key.cipher));
    const double decryption = engine::bench::decryptThroughEntryPoints(cipher, key.d, key.n, lines);
    const double perCall = 1e6 / static_cast<double>(characters);
    std::cout << "characters=" << characters << " lines=" << lines.size() << "\n"
              << "floor_s=" << floor << " encrypt_s=" << encryption << " decrypt_s=" << decryption
              << "\n"
              << "floor_us_per_token=" << floor * perCall
              << " encrypt_us_per_call=" << encryption * perCall
              << " decrypt_us_per_call=" << decryption * perCall << "\n"
              << "encrypt_per_floor=" << encryption / floor
              << " decrypt_per_encrypt=" << decryption / encryption << "\n";
    // A key file made owner-only may refuse its removal (so Wine does): the folder is emptied
    // again at the next run.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  } catch (const std::exception& failure) {
    std::cerr << "crypt_timing: " << failure.what() << "\n";
    return 1;
  }
  return 0;
}
