#include "support/own_mount_table.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const bool taken = [] {
  if (::geteuid() != 0) return false;
  return ::unshare(CLONE_NEWNS) == 0 &&
         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}();

}  // namespace

bool ownMountTable() {
  return taken;
}
