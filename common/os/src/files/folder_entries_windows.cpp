#include <windows.h>

#include <array>
#include <memory>
#include <string>

#include "drives/text_paths.h"
#include "files/windows_files.h"
#include "os/files/folder_entries.h"

namespace engine {
namespace {

bool isLink(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// GetFinalPathNameByHandle names the file in the system's long form; the plain form is what the
// rest of the engine compares and shows.
std::wstring withoutLongPrefix(std::wstring name) {
  if (name.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + name.substr(8);
  if (name.rfind(L"\\\\?\\", 0) == 0) return name.substr(4);
  return name;
}

}  // namespace

// The file that the link finally leads to: the system resolves the whole chain at once, so the
// next question about the answer finds no link.
std::optional<std::filesystem::path> linkTargetOf(const std::filesystem::path& path) {
  if (!isLink(GetFileAttributesW(path.c_str()))) return std::nullopt;
  HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, shareEverything, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring name(MAX_PATH, L'\0');
  DWORD length = 0;
  for (;;) {
    length = GetFinalPathNameByHandleW(handle, name.data(), static_cast<DWORD>(name.size()),
                                       FILE_NAME_NORMALIZED);
    if (length == 0 || length < name.size()) break;
    name.resize(length);
  }
  CloseHandle(handle);
  if (length == 0) return std::nullopt;
  name.resize(length);
  return std::filesystem::path(withoutLongPrefix(std::move(name)));
}

// Windows lets only those allowed to make symbolic links make them, and applies no rule of whose
// link may be followed where.
bool systemFollowsLink(const std::filesystem::path&) {
  return true;
}

bool forEachEntryOf(const std::filesystem::path& folder,
                    const std::function<void(const std::filesystem::path& name)>& visit) {
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder / L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  const std::unique_ptr<void, decltype(&FindClose)> closing(search, FindClose);
  do {
    visit(found.cFileName);
  } while (FindNextFileW(search, &found));
  return true;
}

bool isRegularFileItself(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes &
           (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

bool markedHidden(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
}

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
