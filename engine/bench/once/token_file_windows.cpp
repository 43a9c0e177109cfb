#include <windows.h>

#include <stdexcept>

#include "once/token_file.h"

namespace engine::bench {

TokenFile::TokenFile(const std::string& path) {
  // Opened as the engine opens a cipher file: for writing, shared with everyone.
  handle_ = CreateFileA(path.c_str(), FILE_GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
}

TokenFile::~TokenFile() {
  CloseHandle(handle_);
}

void TokenFile::write(std::string_view text) {
  // At the file's end, as the engine writes.
  OVERLAPPED atEnd{};
  atEnd.Offset = 0xFFFFFFFF;
  atEnd.OffsetHigh = 0xFFFFFFFF;
  DWORD written = 0;
  if (!WriteFile(handle_, text.data(), static_cast<DWORD>(text.size()), &written, &atEnd) ||
      written != text.size()) {
    throw std::runtime_error("a write failed");
  }
}

}  // namespace engine::bench
