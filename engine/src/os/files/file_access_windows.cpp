#include <windows.h>
// windows.h first: sddl.h needs its types.
#include <sddl.h>

#include <cerrno>
#include <limits>

#include "os/files/file_access.h"
#include "os/files/windows_files.h"

namespace engine {
namespace {

// Full access for the file's owner and for nobody else, none inherited from the folder.
class OwnerOnlySecurity {
 public:
  OwnerOnlySecurity() {
    ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FA;;;OW)", SDDL_REVISION_1,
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

}  // namespace engine
