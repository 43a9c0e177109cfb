#include <windows.h>

#include <string>

#include "drives/text_paths.h"

namespace drives {

std::filesystem::path pathOfSystemText(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::wstring converted(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, converted.data(), wide);
  return std::filesystem::path(converted);
}

std::string systemTextOfPath(const std::filesystem::path& path) {
  const std::wstring& wide = path.native();
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int narrow =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string converted(static_cast<std::size_t>(narrow), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), size, converted.data(), narrow, nullptr, nullptr);
  return converted;
}

std::string whyNoFileIsNamed(std::string_view text) {
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  if (text.size() >= 4 && separator(text[0]) && separator(text[1]) &&
      (text[2] == '?' || text[2] == '.') && separator(text[3])) {
    text.remove_prefix(4);
  }
  if (text.find('?') == std::string_view::npos) return {};
  return "has \"?\" in its name, which no Windows file name holds: a character that the ANSI code "
         "page (" +
         std::to_string(GetACP()) +
         ") lacks becomes \"?\" on its way to the engine, which takes names in that code page only";
}

}  // namespace drives
