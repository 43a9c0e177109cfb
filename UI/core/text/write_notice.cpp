#include "text/write_notice.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <climits>
#include <string>

WriteNotice::WriteNotice(int descriptor) {
  notices_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (notices_ < 0) return;
  // The descriptor's link names the open file itself, whatever its path names now.
  const std::string openFile = "/proc/self/fd/" + std::to_string(descriptor);
  if (inotify_add_watch(notices_, openFile.c_str(), IN_MODIFY) < 0) {
    close(notices_);
    notices_ = -1;
  }
}

WriteNotice::~WriteNotice() {
  if (notices_ >= 0) close(notices_);
}

bool WriteNotice::heard() const {
  if (notices_ < 0) return false;
  // Only writes were asked for; anything else the kernel says (its queue overflowed, the watch was
  // taken away) means that writes may have gone unheard.
  alignas(inotify_event) char notice[sizeof(inotify_event) + NAME_MAX + 1];
  return read(notices_, notice, sizeof notice) > 0;
}
