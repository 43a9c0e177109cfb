#include "os/processes/process_ids.h"

#include <windows.h>

namespace engine {

std::uint64_t currentProcessId() {
  return GetCurrentProcessId();
}

bool processIsRunning(std::uint64_t id) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
  if (process == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

}  // namespace engine
