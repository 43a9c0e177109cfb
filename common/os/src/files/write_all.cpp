#include "os/files/write_all.h"

#include <unistd.h>

#include <cerrno>

#include "os/files/posix_files.h"

namespace engine {

bool writeAll(const SystemFile& file, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(descriptorOf(file), text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    // A regular file never takes nothing of a non-empty write without a reason; stop rather than
    // spin on it.
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void cutBack(const SystemFile& file, std::int64_t size) {
  while (::ftruncate(descriptorOf(file), static_cast<off_t>(size)) != 0 && errno == EINTR) {
  }
}

}  // namespace engine
