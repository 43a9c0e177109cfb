// Encrypting and decrypting 1 MiB of text through the entry points, one call per character or
// token as the program makes them, with a 2048-bit key, against the floor of that interface:
// the same tokens written with one write() each to a file that stays open.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <gmpxx.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "encryptdecrypt.h"
#include "sample_text.h"
#include "through_entry_points.h"

namespace {

using engine::bench::secondsSince;

constexpr std::size_t textBytes = 1 << 20;

struct BenchKey {
  std::filesystem::path folder;
  std::string e, d, n, cipher, floor;
  std::array<std::string, 256> tokens;  // computed here, not by the engine
};

// Removes the bench's folder when the program ends.
struct FolderRemover {
  std::filesystem::path folder;
  ~FolderRemover() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

std::string writeText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
  return path.string();
}

mpz_class primeOfBits(gmp_randclass& random, unsigned bits) {
  // The two top bits set, so that the product of two such primes has exactly twice the bits.
  mpz_class candidate = random.get_z_bits(bits) | (mpz_class(3) << (bits - 2));
  mpz_nextprime(candidate.get_mpz_t(), candidate.get_mpz_t());
  return candidate;
}

// A 2048-bit key with e = 65537, its n and d made by the engine's own calcn and calcdfrome.
const BenchKey& benchKey() {
  static const BenchKey key = [] {
    BenchKey made;
    std::string pattern = (std::filesystem::temp_directory_path() / "crypt-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    made.folder = pattern;
    gmp_randclass random(gmp_randinit_mt);
    random.seed(2048);
    const mpz_class p = primeOfBits(random, 1024);
    const mpz_class q = primeOfBits(random, 1024);
    const std::string pq = writeText(made.folder / "pq.txt", p.get_str() + "\n" + q.get_str());
    made.e = writeText(made.folder / "e.txt", "65537\n");
    made.n = (made.folder / "n.txt").string();
    made.d = (made.folder / "d.txt").string();
    if (calcn(pq.c_str(), made.n.c_str()) != ENCRYPTDECRYPT_OK ||
        calcdfrome(pq.c_str(), made.e.c_str(), made.d.c_str()) != ENCRYPTDECRYPT_OK) {
      throw std::runtime_error("the engine could not make the bench key");
    }
    made.cipher = (made.folder / "cipher.txt").string();
    made.floor = (made.folder / "floor.txt").string();
    // The key files are fresh, as right after the key tools made them. Watched, they are read once
    // all the same; where the folder cannot be watched they are read afresh at each call for the
    // first two seconds, and the figures show it.
    const mpz_class n = p * q;
    for (unsigned code = 0; code < 256; ++code) {
      mpz_class token;
      mpz_powm_ui(token.get_mpz_t(), mpz_class(code).get_mpz_t(), 65537, n.get_mpz_t());
      made.tokens[code] = token.get_str() + "+";
    }
    return made;
  }();
  static const FolderRemover remover{key.folder};
  return key;
}

// With `checked`, every write is preceded by one read of change notices for the e, n and floor
// files, as the engine makes at each call to see whether they changed: the floor of the check.
double writeFloor(const BenchKey& key, const std::vector<std::string>& lines, bool checked) {
  const int notices = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (notices < 0) throw std::runtime_error("no inotify instance");
  const auto start = std::chrono::steady_clock::now();
  const int fd = ::open(key.floor.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
  if (fd < 0) throw std::runtime_error("cannot open the floor file");
  for (const std::string& path : {key.e, key.n}) {
    ::inotify_add_watch(notices, path.c_str(), IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF);
  }
  ::inotify_add_watch(notices, key.floor.c_str(), IN_ATTRIB | IN_MOVE_SELF);
  alignas(struct inotify_event) char buffer[4096];
  for (const std::string& line : lines) {
    for (const char c : line) {
      if (checked && ::read(notices, buffer, sizeof buffer) >= 0) {
        throw std::runtime_error("a key file changed");
      }
      const std::string& token = key.tokens[static_cast<unsigned char>(c)];
      if (::write(fd, token.data(), token.size()) != static_cast<ssize_t>(token.size())) {
        throw std::runtime_error("write failed");
      }
    }
    if (::write(fd, "\r\n", 2) != 2) throw std::runtime_error("write failed");
  }
  ::close(fd);
  const double seconds = secondsSince(start);
  ::close(notices);
  std::filesystem::remove(key.floor);
  return seconds;
}

// The same text, its characters going to two cipher files in turn, as two runs at once do.
double encryptInTurn(const BenchKey& key, const std::vector<std::string>& lines) {
  const std::array<std::string, 2> ciphers = {key.cipher + ".first", key.cipher + ".second"};
  for (const std::string& cipher : ciphers) std::ofstream(cipher, std::ios::trunc);
  const auto start = std::chrono::steady_clock::now();
  std::size_t turn = 0;
  for (const std::string& line : lines) {
    for (const char c : line) {
      if (encryptmsg(static_cast<unsigned char>(c), key.e.c_str(), key.n.c_str(),
                     ciphers[turn++ % 2].c_str()) == ENCRYPTDECRYPT_FAILED) {
        throw std::runtime_error("encryptmsg failed");
      }
    }
  }
  const double seconds = secondsSince(start);
  for (const std::string& cipher : ciphers) std::filesystem::remove(cipher);
  return seconds;
}

void BM_CryptOneMebibyteVersusFloor(benchmark::State& state) {
  const std::vector<std::string> lines = engine::bench::sampleLines(textBytes);
  const BenchKey& key = benchKey();
  double floor = 0, checkedFloor = 0, encryption = 0, decryption = 0;
  for (auto _ : state) {
    floor = writeFloor(key, lines, false);
    checkedFloor = writeFloor(key, lines, true);
    encryption = engine::bench::encryptThroughEntryPoints(key.e, key.n, key.cipher, lines);
    std::ifstream cipher(key.cipher, std::ios::binary);
    decryption = engine::bench::decryptThroughEntryPoints(cipher, key.d, key.n, lines);
    state.SetIterationTime(encryption + decryption);
  }
  state.counters["floor_s"] = floor;
  state.counters["floor_with_notice_read_s"] = checkedFloor;
  state.counters["encrypt_s"] = encryption;
  state.counters["decrypt_s"] = decryption;
  state.counters["encrypt_per_floor"] = encryption / floor;
  state.counters["encrypt_per_floor_with_notice_read"] = encryption / checkedFloor;
  state.counters["decrypt_per_encrypt"] = decryption / encryption;
  std::filesystem::remove(key.cipher);
}
BENCHMARK(BM_CryptOneMebibyteVersusFloor)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_CryptTwoFilesInTurnVersusOne(benchmark::State& state) {
  const std::vector<std::string> lines = engine::bench::sampleLines(textBytes);
  const BenchKey& key = benchKey();
  double one = 0, inTurn = 0;
  for (auto _ : state) {
    one = engine::bench::encryptThroughEntryPoints(key.e, key.n, key.cipher, lines);
    inTurn = encryptInTurn(key, lines);
    state.SetIterationTime(inTurn);
  }
  state.counters["one_file_s"] = one;
  state.counters["two_files_in_turn_s"] = inTurn;
  state.counters["in_turn_per_one_file"] = inTurn / one;
  std::filesystem::remove(key.cipher);
}
BENCHMARK(BM_CryptTwoFilesInTurnVersusOne)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
