#pragma once
// Appending to the cipher file. The handle stays open while the path still names the file it was
// opened on (same device and inode, checked at each call); a file that was deleted or replaced is
// opened again, created where it is missing. Appending writes at the current end even after the
// file was emptied, and each text goes out in one write, so what was appended before a failure is
// on disk.

#include <sys/types.h>

#include <mutex>
#include <string>
#include <string_view>

#include "util/file_descriptor.h"

namespace engine {

class CipherFileAppender {
 public:
  // false when the file cannot be opened for appending, is not a regular file, or the write fails.
  bool append(const std::string& path, std::string_view text);

 private:
  bool holdsFileAt(const std::string& path) const;
  bool open(const std::string& path);

  std::mutex mutex_;
  std::string path_;
  FileDescriptor file_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// The appender that the entry points share.
CipherFileAppender& cipherFileAppender();

}  // namespace engine
