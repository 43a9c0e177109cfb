#include "once/token_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace engine::bench {

struct TokenFile::Native {
  int descriptor;
};

TokenFile::TokenFile(const std::string& path) {
  // Opened for appending, as the engine opens a cipher file.
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
  if (descriptor < 0) throw std::runtime_error("cannot open " + path);
  native_ = std::make_unique<Native>(Native{descriptor});
}

TokenFile::~TokenFile() {
  ::close(native_->descriptor);
}

void TokenFile::write(std::string_view text) {
  if (::write(native_->descriptor, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    throw std::runtime_error("a write failed");
  }
}

}  // namespace engine::bench
