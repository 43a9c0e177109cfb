#include <windows.h>

#include <array>

#include "drives/text_paths.h"
#include "os/files/working_folder.h"

namespace engine {

std::optional<std::string> workingFolderName() {
  std::array<wchar_t, MAX_PATH + 1> buffer{};
  std::wstring name;
  const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
  if (length == 0) return std::nullopt;
  if (length < buffer.size()) {
    name.assign(buffer.data(), length);
  } else {
    // A longer name: the length asked for counts its terminating zero.
    name.resize(length);
    const DWORD got = GetCurrentDirectoryW(length, name.data());
    if (got == 0 || got >= length) return std::nullopt;
    name.resize(got);
  }
  std::string text = drives::systemTextOfPath(name);
  // A name with a character that the code page lacks would come back as another folder.
  if (drives::pathOfSystemText(text).native() != name) return std::nullopt;
  return text;
}

bool leadsToWorkingFolder(const std::string&) {
  return true;
}

}  // namespace engine
