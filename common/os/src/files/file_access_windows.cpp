#include <windows.h>
// windows.h first: sddl.h needs its types.
#include <sddl.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>
#include <vector>

#include "drives/text_paths.h"
#include "files/windows_files.h"
#include "os/files/file_access.h"

namespace engine {
namespace {

// The security identifier of the user this process runs as, in its text form; empty where it
// cannot be had.
std::wstring currentUserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  std::wstring text;
  LPWSTR converted = nullptr;
  if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
      ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &converted)) {
    text = converted;
    LocalFree(converted);
  }
  CloseHandle(token);
  return text;
}

// Full access for the user who creates the file and for nobody else, none inherited from the
// folder. The user is named by their own identifier rather than as the file's owner (OWNER RIGHTS):
// an administrator's files may be owned by the Administrators group, and Wine does not apply an
// entry for the owner, so that the file shows read-only and cannot be deleted.
class OwnerOnlySecurity {
 public:
  OwnerOnlySecurity() {
    const std::wstring user = currentUserSid();
    if (user.empty()) return;
    const std::wstring rules = L"D:P(A;;FA;;;" + user + L")";
    ConvertStringSecurityDescriptorToSecurityDescriptorW(rules.c_str(), SDDL_REVISION_1,
                                                         &descriptor_, nullptr);
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = descriptor_;
    attributes_.bInheritHandle = FALSE;
  }
  ~OwnerOnlySecurity() { LocalFree(descriptor_); }
  OwnerOnlySecurity(const OwnerOnlySecurity&) = delete;
  OwnerOnlySecurity& operator=(const OwnerOnlySecurity&) = delete;

  // nullptr where the descriptor could not be made: the file is then not created at all.
  SECURITY_ATTRIBUTES* attributes() { return descriptor_ != nullptr ? &attributes_ : nullptr; }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

}  // namespace

SystemFile openForReading(const std::filesystem::path& path) {
  return fileOwning(CreateFileW(path.c_str(), GENERIC_READ, shareEverything, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
}

SystemFile createNewFile(const std::filesystem::path& path, bool ownerOnly, bool& nameTaken) {
  OwnerOnlySecurity security;
  SECURITY_ATTRIBUTES* attributes = ownerOnly ? security.attributes() : nullptr;
  nameTaken = false;
  if (ownerOnly && attributes == nullptr) return SystemFile();
  HANDLE handle =
      CreateFileW(path.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES | DELETE, shareEverything,
                  attributes, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    nameTaken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
    if (nameTaken) errno = EEXIST;
  }
  return fileOwning(handle);
}

std::optional<std::size_t> readSome(const SystemFile& file, char* data, std::size_t size) {
  const auto asked = static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30));
  DWORD got = 0;
  if (!ReadFile(handleOf(file), data, asked, &got, nullptr)) return std::nullopt;
  return got;
}

bool syncFile(const SystemFile& file) {
  return FlushFileBuffers(handleOf(file)) != 0;
}

void syncFolder(const std::filesystem::path&) {
  // A folder's entries are the file system's own journaled data; replaceFile writes through.
}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool removeFile(const std::filesystem::path& path) {
  return DeleteFileW(path.c_str()) != 0;
}

bool mayCreateFilesIn(const std::filesystem::path& folder) {
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool SystemFile::closeNative(std::intptr_t native) {
  // A HANDLE is kept as the integer of the same width that the portable interface holds.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return CloseHandle(reinterpret_cast<HANDLE>(native)) != 0;
}

SystemFile openForAppending(const char* path, bool create) {
  // Others may read, write, rename and delete the file meanwhile, as on POSIX systems; a path
  // that names no file on disk (a pipe, a device) is refused by the caller's status check.
  return fileOwning(CreateFileW(drives::pathOfSystemText(path).c_str(),
                                FILE_GENERIC_WRITE | FILE_READ_ATTRIBUTES, shareEverything, nullptr,
                                create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
}

// Windows has no file without a name: the key file writer names a temporary file instead.
SystemFile openUnnamedFile(const std::filesystem::path&, bool) {
  errno = EOPNOTSUPP;
  return SystemFile();
}

bool nameUnnamedFile(const SystemFile&, const std::filesystem::path&) {
  errno = EOPNOTSUPP;
  return false;
}

bool writeAll(const SystemFile& file, std::string_view text) {
  HANDLE handle = handleOf(file);
  while (!text.empty()) {
    // Every write goes to the file's end, as an append does on POSIX: the files the engine writes
    // are new and empty, or cipher files appended to.
    OVERLAPPED atEnd{};
    atEnd.Offset = 0xFFFFFFFF;
    atEnd.OffsetHigh = 0xFFFFFFFF;
    const auto asked = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1U << 30));
    DWORD written = 0;
    if (!WriteFile(handle, text.data(), asked, &written, &atEnd) || written == 0) return false;
    text.remove_prefix(written);
  }
  return true;
}

void cutBack(const SystemFile& file, std::int64_t size) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = size;
  SetFileInformationByHandle(handleOf(file), FileEndOfFileInfo, &end, sizeof end);
}

}  // namespace engine
