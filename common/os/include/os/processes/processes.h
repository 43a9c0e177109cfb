#pragma once
// Processes by number (this one's, and whether another one still runs), the processors this one
// may use, and the system's cryptographic random source.

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <span>
#include <thread>
#include <vector>

namespace engine {

std::uint64_t currentProcessId();

// true also where that cannot be told (no right to ask): only a process known to be gone is not.
bool processIsRunning(std::uint64_t id);

// The numbers in the calling thread's affinity mask (the process's on Windows), ascending; none
// where the mask cannot be read.
std::vector<int> cpusInAffinityMask();

// The processors a search may use: those of the affinity mask, so that "taskset -c 0,1" gives
// two; where the mask cannot be read, every processor the system reports, and {0} where it
// reports none.
inline std::vector<int> allowedCpus() {
  std::vector<int> cpus = cpusInAffinityMask();
  if (cpus.empty()) {
    cpus.resize(std::max(std::thread::hardware_concurrency(), 1U));
    std::iota(cpus.begin(), cpus.end(), 0);
  }
  return cpus;
}

// Fills all of `bytes` from the system's cryptographic random source (getrandom(),
// BCryptGenRandom); false when it cannot deliver.
bool fillWithSystemRandomBytes(std::span<unsigned char> bytes);

}  // namespace engine
