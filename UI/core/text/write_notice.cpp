#include "text/write_notice.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QFile>
#include <climits>
#include <string>

namespace {

int descriptorOf(std::intptr_t native) {
  return static_cast<int>(native);
}

}  // namespace

WriteNotice::WriteNotice(const QFile& file) {
  const int notices = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (notices < 0) return;
  // The descriptor's link names the open file itself, whatever its path names now.
  const std::string openFile = "/proc/self/fd/" + std::to_string(file.handle());
  if (inotify_add_watch(notices, openFile.c_str(), IN_MODIFY) < 0) {
    close(notices);
    return;
  }
  notices_ = notices;
}

WriteNotice::~WriteNotice() {
  if (notices_ >= 0) close(descriptorOf(notices_));
}

bool WriteNotice::heard() const {
  if (notices_ < 0) return false;
  // Only writes were asked for; anything else the kernel says (its queue overflowed, the watch was
  // taken away) means that writes may have gone unheard.
  alignas(inotify_event) char notice[sizeof(inotify_event) + NAME_MAX + 1];
  return read(descriptorOf(notices_), notice, sizeof notice) > 0;
}
