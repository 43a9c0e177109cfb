#pragma once
// Writes to an open file, heard from the kernel (inotify): a write through any descriptor of any
// process, also one that leaves the file's size and modification time as they were (a file saved
// over in place within one tick of the file system's clock).

#include <cstdint>

class QFile;

class WriteNotice {
 public:
  // Starts listening for writes to `file`, which is open, through the open file itself, so that a
  // file renamed or removed meanwhile is still the one heard. Where the kernel gives no
  // notices (too many listeners, no /proc), nothing is heard, and the caller's other checks stand
  // alone.
  explicit WriteNotice(const QFile& file);
  // Closes the queue; out of line, as only some systems have one to close.
  ~WriteNotice();  // NOLINT(performance-trivially-destructible)
  WriteNotice(const WriteNotice&) = delete;
  WriteNotice& operator=(const WriteNotice&) = delete;

  // Whether the file has been written to since this began listening, or the kernel has lost
  // count of the notices.
  bool heard() const;

 private:
  std::intptr_t notices_ = -1;  // the system's queue of notices, where it gives one
};
