#include <windows.h>

#include <stdexcept>

#include "once/token_file.h"

namespace engine::bench {

struct TokenFile::Native {
  HANDLE handle;
};

TokenFile::TokenFile(const std::string& path) {
  // Opened as the engine opens a cipher file: for writing, shared with everyone.
  HANDLE handle = CreateFileA(path.c_str(), FILE_GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
  native_ = std::make_unique<Native>(Native{handle});
}

TokenFile::~TokenFile() {
  CloseHandle(native_->handle);
}

void TokenFile::write(std::string_view text) {
  // At the file's end, as the engine writes.
  OVERLAPPED atEnd{};
  atEnd.Offset = 0xFFFFFFFF;
  atEnd.OffsetHigh = 0xFFFFFFFF;
  DWORD written = 0;
  if (!WriteFile(native_->handle, text.data(), static_cast<DWORD>(text.size()), &written, &atEnd) ||
      written != text.size()) {
    throw std::runtime_error("a write failed");
  }
}

}  // namespace engine::bench
