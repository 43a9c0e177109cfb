#include "once/token_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace engine::bench {

namespace {

int descriptorOf(void* handle) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}

}  // namespace

TokenFile::TokenFile(const std::string& path) {
  // Opened for appending, as the engine opens a cipher file.
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
  if (descriptor < 0) throw std::runtime_error("cannot open " + path);
  handle_ = reinterpret_cast<void*>(static_cast<std::intptr_t>(descriptor));
}

TokenFile::~TokenFile() {
  ::close(descriptorOf(handle_));
}

void TokenFile::write(std::string_view text) {
  if (::write(descriptorOf(handle_), text.data(), text.size()) !=
      static_cast<ssize_t>(text.size())) {
    throw std::runtime_error("a write failed");
  }
}

}  // namespace engine::bench
