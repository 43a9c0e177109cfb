#pragma once
// Writes to an open file, heard from the kernel (inotify): a write through any descriptor of any
// process, also one that leaves the file's size and modification time as they were (a file saved
// over in place within one tick of the file system's clock). Windows tells of changes in a
// folder, not of writes through an open file's handle: there nothing is heard, and the caller's
// other checks stand alone.

#include <cstdint>

namespace engine {

class WriteNotice {
 public:
  // Starts listening for writes to the file that the C runtime's descriptor `descriptor` holds
  // open (see statusOfDescriptor), through the open file itself, so that a file renamed or
  // removed meanwhile is still the one heard. Where the kernel gives no notices (too many
  // listeners, no /proc), nothing is heard, and the caller's other checks stand alone.
  explicit WriteNotice(int descriptor);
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

}  // namespace engine
