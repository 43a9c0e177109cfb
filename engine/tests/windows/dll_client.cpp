// A Windows program that uses encryptdecrypt.dll as any caller of the six entry points does:
// loaded by its file name, each entry point found by its exported name, called with the standard
// Windows calling convention, 16-bit integers by value and 8-bit strings. It works through the
// textbook key (p = 61, q = 53, e = 17) in a folder of its own, then again with folder and file
// names outside ASCII in the ANSI code page; asks why calls failed, a name outside the code page
// among them, and prints what every call gave, then
// "dll client: all checks passed" or how many checks failed.
//   dll_client FOLDER
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Encryptmsg = int16_t(WINAPI*)(int16_t, const char*, const char*, const char*);
using Putenter = int16_t(WINAPI*)(const char*);
using Decryptmsg = int16_t(WINAPI*)(const char*, const char*, const char*);
using Calcn = int16_t(WINAPI*)(const char*, const char*);
using Calcdfrome = int16_t(WINAPI*)(const char*, const char*, const char*);
using Findprime = int16_t(WINAPI*)(int16_t, const char*);
using Lastfailure = int16_t(WINAPI*)(char*, int16_t);
using Engineversion = int16_t(WINAPI*)();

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

// The ANSI code page's form of a name; nullopt when the code page lacks one of its characters.
std::optional<std::string> ansiOf(const std::wstring& name) {
  BOOL lacking = FALSE;
  const int size =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.data(), static_cast<int>(name.size()),
                          nullptr, 0, nullptr, &lacking);
  std::string ansi(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.data(), static_cast<int>(name.size()),
                      ansi.data(), size, nullptr, &lacking);
  if (lacking) return std::nullopt;
  return ansi;
}

std::wstring wideOf(const std::string& ansi) {
  const int size =
      MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), size);
  return wide;
}

// Files read and written through the ANSI functions, as a caller holding 8-bit paths does.
bool writeAnsi(const std::string& path, const std::string& text) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool done =
      WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0 &&
      written == text.size();
  CloseHandle(file);
  return done;
}

// The contents of the file named by its UTF-16 name, so that a file the engine put under another
// name than the one meant is not found; "<missing>" when there is none.
std::string contentsOfWide(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  CloseHandle(file);
  return text;
}

std::set<std::wstring> namesIn(const std::wstring& folder) {
  std::set<std::wstring> names;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.insert(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

std::string printable(const std::set<std::wstring>& names) {
  std::string text;
  for (const std::wstring& name : names) {
    for (wchar_t c : name) {
      char code[16];
      std::snprintf(code, sizeof code, c < 128 ? "%c" : "<U+%04X>", static_cast<unsigned>(c));
      text += code;
    }
    text += ' ';
  }
  return text;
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

struct EntryPoints {
  Calcn calcn;
  Calcdfrome calcdfrome;
  Encryptmsg encryptmsg;
  Putenter putenter;
  Decryptmsg decryptmsg;
  Findprime findprime;
};

std::optional<EntryPoints> entryPointsOf(HMODULE library) {
  const EntryPoints found{
      entryPoint<Calcn>(library, "calcn"),           entryPoint<Calcdfrome>(library, "calcdfrome"),
      entryPoint<Encryptmsg>(library, "encryptmsg"), entryPoint<Putenter>(library, "putenter"),
      entryPoint<Decryptmsg>(library, "decryptmsg"), entryPoint<Findprime>(library, "findprime")};
  if (failures != 0) return std::nullopt;
  return found;
}

void runTextbookKey(const EntryPoints& engine, const std::string& folder) {
  const auto [calcn, calcdfrome, encryptmsg, putenter, decryptmsg, findprime] = engine;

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

// Every entry point that takes a path, with a folder and files whose names hold characters
// outside ASCII that the ANSI code page has: "é", "ü", "£" and "€", which Windows-1252 holds as
// 0xE9, 0xFC, 0xA3 and 0x80 (where it differs from ISO 8859-1). The client makes the folder and
// the input files through the ANSI functions, and reads every result back by its UTF-16 name.
void runNamesOutsideAscii(const EntryPoints& engine, const std::string& parent) {
  const std::wstring parentWide = wideOf(parent);
  const std::wstring folderName = L"cl\u00e9s \u00fc\u00a3\u20ac";
  const std::vector<std::wstring> names = {L"p,q \u00e9.txt",   L"e \u00fc.txt",
                                           L"n \u00a3.txt",     L"d \u20ac.txt",
                                           L"chiffr\u00e9.txt", L"premier \u00fc\u00a3.txt"};
  const std::wstring folderWide = parentWide + L"\\" + folderName;
  std::vector<std::wstring> wide;
  std::vector<std::string> ansi;
  const std::optional<std::string> folderAnsi = ansiOf(folderWide);
  for (const std::wstring& name : names) {
    wide.push_back(folderWide);
    wide.back().append(L"\\").append(name);
    const std::optional<std::string> path = ansiOf(wide.back());
    if (path) ansi.push_back(*path);
  }
  check(folderAnsi && ansi.size() == names.size(),
        "the ANSI code page " + std::to_string(GetACP()) + " holds \"\u00e9\u00fc\u00a3\u20ac\"");
  if (failures != 0) return;
  check(*folderAnsi == parent + "\\cl\xE9s \xFC\xA3\x80" || GetACP() != 1252,
        "in Windows-1252 the folder's name is the bytes E9, FC, A3 and 80");
  const std::string &pq = ansi[0], &e = ansi[1], &n = ansi[2], &d = ansi[3], &cipher = ansi[4],
                    &prime = ansi[5];
  check(CreateDirectoryA(folderAnsi->c_str(), nullptr) != 0,
        "the client makes the folder through CreateDirectoryA");
  check(writeAnsi(pq, "61\r\n53\r\n") && writeAnsi(e, "17\r\n") && writeAnsi(cipher, ""),
        "the client writes the p,q, e and cipher files through CreateFileA");

  // Each writing entry point creates its file, then replaces it.
  struct Writer {
    const char* what;
    std::size_t file;
    std::function<int16_t()> call;
    std::function<bool(const std::string&)> holdsResult;
  };
  const auto holdsPrime = [](const std::string& text) {
    const unsigned long found = std::strtoul(text.c_str(), nullptr, 10);
    return found >= 32768 && found < 65536 && isPrime(found) &&
           text == std::to_string(found) + "\n";
  };
  const Writer writers[] = {
      {"calcn", 2, [&] { return engine.calcn(pq.c_str(), n.c_str()); },
       [](const std::string& text) { return text == "3233\n"; }},
      {"calcdfrome", 3, [&] { return engine.calcdfrome(pq.c_str(), e.c_str(), d.c_str()); },
       [](const std::string& text) { return text == "2753\n"; }},
      {"findprime(16)", 5, [&] { return engine.findprime(16, prime.c_str()); }, holdsPrime},
  };
  for (const Writer& writer : writers) {
    for (const char* how : {"creates", "replaces"}) {
      if (std::string(how) == "replaces") writeAnsi(ansi[writer.file], "old\r\n");
      const int16_t result = writer.call();
      const std::string text = contentsOfWide(wide[writer.file]);
      check(result == 0 && writer.holdsResult(text),
            std::string(writer.what) + " " + how + " a file named outside ASCII: returned " +
                std::to_string(result) + ", read \"" + text + "\"");
    }
  }

  const bool encrypted = engine.encryptmsg(65, e.c_str(), n.c_str(), cipher.c_str()) != 1 &&
                         engine.encryptmsg(66, e.c_str(), n.c_str(), cipher.c_str()) != 1 &&
                         engine.putenter(cipher.c_str()) != 1;
  const std::string ciphered = contentsOfWide(wide[4]);
  check(encrypted && ciphered == "2790+524+\r\n",
        "encryptmsg and putenter append to a cipher file named outside ASCII, read \"" + ciphered +
            "\"");
  check(engine.decryptmsg("2790", d.c_str(), n.c_str()) == 65 &&
            engine.decryptmsg("524", d.c_str(), n.c_str()) == 66,
        "decryptmsg reads d and n files named outside ASCII");

  // Nothing under a misread name and no temporary file left behind.
  const std::set<std::wstring> expected(names.begin(), names.end());
  const std::set<std::wstring> found = namesIn(folderWide);
  check(found == expected, "the folder holds exactly the six files, found " + printable(found));
  std::set<std::wstring> outsideAscii;
  for (const std::wstring& name : namesIn(parentWide)) {
    for (wchar_t c : name) {
      if (c >= 128) outsideAscii.insert(name);
    }
  }
  check(outsideAscii == std::set<std::wstring>{folderName},
        "beside the folder no other name outside ASCII, found " + printable(outsideAscii));
}

// The two extras, found by name as a caller that loads the library finds them: the version, and
// the description of a failure, of a success, and of a name outside the ANSI code page as a
// caller's conversion to the code page leaves it ("?").
void runExtras(HMODULE library, const EntryPoints& engine, const std::string& folder) {
  const auto lastfailure = entryPoint<Lastfailure>(library, "lastfailure");
  const auto engineversion = entryPoint<Engineversion>(library, "engineversion");
  if (failures != 0) return;
  const auto description = [lastfailure] {
    char text[1024];
    lastfailure(text, sizeof text);
    return std::string(text);
  };
  check(engineversion() >= 256, "engineversion gives " + std::to_string(engineversion()));

  const std::string pq = folder + "\\pq.txt", missing = folder + "\\missing.txt";
  // Each call made before its check, whose arguments are evaluated in no set order.
  const int16_t unread = engine.calcn(missing.c_str(), (folder + "\\n-out.txt").c_str());
  const std::string whyUnread = description();
  check(unread != 0 && whyUnread.find("\"" + missing + "\" cannot be read: ") != std::string::npos,
        "lastfailure names the missing p,q file and why: \"" + whyUnread + "\"");
  check(engine.calcn(pq.c_str(), (folder + "\\n-out.txt").c_str()) == 0 &&
            lastfailure(nullptr, 0) == 0,
        "after a success lastfailure gives \"\"");

  const std::wstring outside = wideOf(folder) + L"\\\u0394elta\\n.txt";
  BOOL lacking = FALSE;
  char spelt[MAX_PATH * 2] = {};
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, outside.c_str(), -1, spelt, sizeof spelt,
                      nullptr, &lacking);
  check(lacking != FALSE,
        "the ANSI code page lacks \"\u0394\", turned into \"" + std::string(spelt) + "\"");
  const std::set<std::wstring> before = namesIn(wideOf(folder));
  const int16_t refused = engine.calcn(pq.c_str(), spelt);
  const std::string whyRefused = description();
  check(refused != 0 &&
            whyRefused.find("\"" + std::string(spelt) + "\" has \"?\" in its name") !=
                std::string::npos &&
            whyRefused.find("ANSI code page") != std::string::npos,
        "a name outside the ANSI code page is refused, saying so: \"" + whyRefused + "\"");
  check(namesIn(wideOf(folder)) == before, "and nothing is made for it");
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
  const std::optional<EntryPoints> engine =
      library != nullptr ? entryPointsOf(library) : std::nullopt;
  if (engine) {
    runTextbookKey(*engine, argv[1]);
    runNamesOutsideAscii(*engine, argv[1]);
    runExtras(library, *engine, argv[1]);
  }
  if (failures == 0) {
    std::printf("dll client: all checks passed\n");
  } else {
    std::printf("dll client: %d checks failed\n", failures);
  }
  std::fflush(stdout);
  return failures == 0 ? 0 : 1;
}
