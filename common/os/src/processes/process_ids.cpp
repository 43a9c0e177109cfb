#include "os/processes/process_ids.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

std::uint64_t currentProcessId() {
  return static_cast<std::uint64_t>(::getpid());
}

bool processIsRunning(std::uint64_t id) {
  return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}

}  // namespace engine
