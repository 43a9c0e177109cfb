#include <windows.h>

#include <string>

#include "os/errors/system_error_text.h"

namespace engine {

std::string systemErrorText() {
  const DWORD error = GetLastError();
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&text), 0,
      nullptr);
  std::string words = length > 0 && text != nullptr ? std::string(text, length)
                                                    : "system error " + std::to_string(error);
  if (text != nullptr) LocalFree(text);
  // The system's messages end with a full stop and a line break, and a few break lines within:
  // the words go into a sentence of one line.
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ' ||
                            words.back() == '.')) {
    words.pop_back();
  }
  std::string line;
  line.reserve(words.size());
  for (const char c : words) {
    if (c != '\r') line += c == '\n' ? ' ' : c;
  }
  return line;
}

bool systemErrorIsNoSuchFile() {
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace engine
