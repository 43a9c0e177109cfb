// decryptmsg's handling of the token text, through the entry point itself, with two keys written
// once to a folder of this process: the textbook key (n = 3233) and a 160-bit key. Whatever the
// token, the answer is a character code 0 to 255, 256 for a token that is not the decimal form of a
// number below n, or 257 for one that decrypts above 255; for a decimal token below n it is what
// c^d mod n makes of it here.

#include <gmpxx.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "encryptdecrypt.h"

namespace {

struct KeyFiles {
  mpz_class d, n;
  std::string dPath, nPath;
};

std::filesystem::path makeFolder() {
  std::string folder = (std::filesystem::temp_directory_path() / "fuzz-decryptmsg-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) std::abort();
  static const std::filesystem::path made = folder;
  std::atexit([] { std::filesystem::remove_all(made); });
  return made;
}

void writeNumber(const std::string& path, const mpz_class& number) {
  std::ofstream(path, std::ios::binary) << number.get_str(10) << "\n";
}

KeyFiles writeKey(const std::filesystem::path& folder, const std::string& name, const mpz_class& p,
                  const mpz_class& q, const mpz_class& e) {
  KeyFiles key;
  key.n = p * q;
  const mpz_class phi = (p - 1) * (q - 1);
  if (mpz_invert(key.d.get_mpz_t(), e.get_mpz_t(), phi.get_mpz_t()) == 0) std::abort();
  key.dPath = (folder / (name + "_d.txt")).string();
  key.nPath = (folder / (name + "_n.txt")).string();
  writeNumber(key.dPath, key.d);
  writeNumber(key.nPath, key.n);
  return key;
}

mpz_class nextPrime(const mpz_class& from) {
  mpz_class prime;
  mpz_nextprime(prime.get_mpz_t(), from.get_mpz_t());
  return prime;
}

const KeyFiles& key(int which) {
  static const std::filesystem::path folder = makeFolder();
  static const KeyFiles textbook = writeKey(folder, "textbook", 61, 53, 17);
  static const KeyFiles wider = writeKey(folder, "wider", nextPrime(mpz_class(1) << 79),
                                         nextPrime(mpz_class(3) << 78), 65537);
  return which == 0 ? textbook : wider;
}

bool isCanonicalDecimal(std::string_view token) {
  if (token.empty() || (token.size() > 1 && token[0] == '0')) return false;
  for (const char c : token) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

int expectedAnswer(std::string_view token, const KeyFiles& key) {
  if (!isCanonicalDecimal(token)) return ENCRYPTDECRYPT_BAD_TOKEN;
  const mpz_class cipher(std::string(token), 10);
  if (cipher >= key.n) return ENCRYPTDECRYPT_BAD_TOKEN;
  mpz_class plain;
  mpz_powm(plain.get_mpz_t(), cipher.get_mpz_t(), key.d.get_mpz_t(), key.n.get_mpz_t());
  if (plain > 255) return ENCRYPTDECRYPT_NOT_A_CHARACTER;
  return static_cast<int>(plain.get_si());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The entry point takes a zero-terminated text, so the token ends at the first zero byte.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string_view token(bytes.c_str());
  for (int which = 0; which < 2; ++which) {
    const KeyFiles& files = key(which);
    const int answer = decryptmsg(bytes.c_str(), files.dPath.c_str(), files.nPath.c_str());
    const int expected = expectedAnswer(token, files);
    if (answer != expected) {
      std::fprintf(stderr, "token \"%s\" under n = %s: decryptmsg gave %d, expected %d\n",
                   bytes.c_str(), files.n.get_str().c_str(), answer, expected);
      std::abort();
    }
  }
  return 0;
}
