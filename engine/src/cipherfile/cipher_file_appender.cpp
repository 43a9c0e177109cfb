#include "cipherfile/cipher_file_appender.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

bool CipherFileAppender::append(const std::string& name, std::string_view text) {
  std::lock_guard lock(mutex_);
  if (!holdsFileAt(name) && !open(name)) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(file_.get(), text.data() + done, text.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

bool CipherFileAppender::holdsFileAt(const std::string& path) const {
  if (!file_.valid() || path != path_) return false;
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && status.st_dev == device_ && status.st_ino == inode_;
}

bool CipherFileAppender::open(const std::string& path) {
  file_.reset();
  // Non-blocking, so that a path naming a FIFO is refused below instead of waiting for a reader.
  FileDescriptor file(
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666));
  if (!file.valid()) return false;
  struct stat status {};
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  path_ = path;
  device_ = status.st_dev;
  inode_ = status.st_ino;
  file_ = std::move(file);
  return true;
}

CipherFileAppender& cipherFileAppender() {
  static CipherFileAppender shared;
  return shared;
}

}  // namespace engine
