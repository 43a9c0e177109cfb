#include "os/mounts/mount_table_signal.h"

namespace engine {

// Windows keeps no mount table to poll: a path is checked at each call instead (see
// os/notices/path_watcher.h).
MountTableSignal MountTableSignal::open() {
  return none();
}

short MountTableSignal::events() {
  return 0;
}

bool MountTableSignal::changed(short) {
  return false;
}

}  // namespace engine
