#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>

#include <algorithm>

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

std::vector<int> cpusInAffinityMask() {
  std::vector<int> cpus;
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) {
    for (int cpu = 0; cpu < static_cast<int>(8 * sizeof process); ++cpu) {
      if ((process >> cpu) & 1) cpus.push_back(cpu);
    }
  }
  return cpus;
}

bool fillWithSystemRandomBytes(std::span<unsigned char> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto asked = static_cast<ULONG>(std::min<std::size_t>(bytes.size() - done, 1U << 30));
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes.data() + done, asked,
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
      return false;
    }
    done += asked;
  }
  return true;
}

}  // namespace engine
