#include <windows.h>

#include <algorithm>
#include <numeric>
#include <thread>

#include "os/processes/processes.h"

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

std::vector<int> allowedCpus() {
  std::vector<int> cpus;
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) {
    for (int cpu = 0; cpu < static_cast<int>(8 * sizeof process); ++cpu) {
      if ((process >> cpu) & 1) cpus.push_back(cpu);
    }
  }
  if (cpus.empty()) {
    cpus.resize(std::max(std::thread::hardware_concurrency(), 1U));
    std::iota(cpus.begin(), cpus.end(), 0);
  }
  return cpus;
}

}  // namespace engine
