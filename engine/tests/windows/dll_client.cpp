// A Windows program that uses encryptdecrypt.dll as any caller of the six entry points does:
// loaded by its file name, each entry point found by its exported name, called with the standard
// Windows calling convention, 16-bit integers by value and 8-bit strings. It works through the
// textbook key (p = 61, q = 53, e = 17) in a folder of its own and prints what every call gave,
// then "dll client: all checks passed" or how many checks failed.
//   dll_client FOLDER
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Encryptmsg = int16_t(WINAPI*)(int16_t, const char*, const char*, const char*);
using Putenter = int16_t(WINAPI*)(const char*);
using Decryptmsg = int16_t(WINAPI*)(const char*, const char*, const char*);
using Calcn = int16_t(WINAPI*)(const char*, const char*);
using Calcdfrome = int16_t(WINAPI*)(const char*, const char*, const char*);
using Findprime = int16_t(WINAPI*)(int16_t, const char*);

int failures = 0;

void check(bool passed, const std::string& what) {
  std::printf("%s: %s\n", passed ? "ok" : "FAILED", what.c_str());
  if (!passed) ++failures;
}

std::string contentsOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

bool isPrime(unsigned long n) {
  if (n < 2) return false;
  for (unsigned long d = 2; d * d <= n; ++d) {
    if (n % d == 0) return false;
  }
  return true;
}

template <typename Function>
Function entryPoint(HMODULE library, const char* name) {
  FARPROC found = GetProcAddress(library, name);
  check(found != nullptr, std::string("entry point ") + name + " found by name");
  return reinterpret_cast<Function>(reinterpret_cast<void*>(found));
}

void runTextbookKey(HMODULE library, const std::string& folder) {
  const auto calcn = entryPoint<Calcn>(library, "calcn");
  const auto calcdfrome = entryPoint<Calcdfrome>(library, "calcdfrome");
  const auto encryptmsg = entryPoint<Encryptmsg>(library, "encryptmsg");
  const auto putenter = entryPoint<Putenter>(library, "putenter");
  const auto decryptmsg = entryPoint<Decryptmsg>(library, "decryptmsg");
  const auto findprime = entryPoint<Findprime>(library, "findprime");
  if (failures != 0) return;

  const std::string pq = folder + "\\pq.txt", e = folder + "\\e.txt", n = folder + "\\n.txt";
  const std::string d = folder + "\\d.txt", cipher = folder + "/cipher.txt";
  write(pq, "61\r\n53\r\n");
  write(e, "17\r\n");
  check(calcn(pq.c_str(), n.c_str()) == 0, "calcn returns 0");
  check(contentsOf(n) == "3233\n", "n file holds 3233, read \"" + contentsOf(n) + "\"");
  check(calcdfrome(pq.c_str(), e.c_str(), d.c_str()) == 0, "calcdfrome returns 0");
  check(contentsOf(d) == "2753\n", "d file holds 2753, read \"" + contentsOf(d) + "\"");

  write(cipher, "");
  const bool encrypted = encryptmsg(65, e.c_str(), n.c_str(), cipher.c_str()) != 1 &&
                         encryptmsg(66, e.c_str(), n.c_str(), cipher.c_str()) != 1;
  check(encrypted && putenter(cipher.c_str()) != 1, "encryptmsg and putenter succeed");
  // 65^17 mod 3233 = 2790, 66^17 mod 3233 = 524.
  check(contentsOf(cipher) == "2790+524+\r\n",
        "cipher file holds \"2790+524+\\r\\n\", read \"" + contentsOf(cipher) + "\"");
  check(decryptmsg("2790", d.c_str(), n.c_str()) == 65, "2790 decrypts to 65");
  check(decryptmsg("524", d.c_str(), n.c_str()) == 66, "524 decrypts to 66");
  check(decryptmsg("2790", (folder + "\\missing.txt").c_str(), n.c_str()) == -1,
        "a missing d file gives -1");
  check(calcn((folder + "\\missing.txt").c_str(), n.c_str()) != 0, "a missing p,q file fails");

  const std::string prime = folder + "\\prime.txt";
  check(findprime(16, prime.c_str()) == 0, "findprime(16) returns 0");
  const unsigned long found = std::strtoul(contentsOf(prime).c_str(), nullptr, 10);
  check(found >= 32768 && found < 65536 && isPrime(found),
        "the prime file holds a 16-bit prime, read " + std::to_string(found));
  check(findprime(1, prime.c_str()) != 0, "findprime(1) fails");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::printf("usage: dll_client FOLDER\n");
    return 2;
  }
  // By its file name alone, as the program does, from the folder of this program.
  HMODULE library = LoadLibraryA("encryptdecrypt.dll");
  check(library != nullptr, "encryptdecrypt.dll loaded by its file name");
  if (library != nullptr) runTextbookKey(library, argv[1]);
  if (failures == 0) {
    std::printf("dll client: all checks passed\n");
  } else {
    std::printf("dll client: %d checks failed\n", failures);
  }
  std::fflush(stdout);
  return failures == 0 ? 0 : 1;
}
