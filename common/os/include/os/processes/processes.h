#pragma once
// Processes by number (this one's, and whether another one still runs), the processors this one
// may use, and the system's cryptographic random source.

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

std::uint64_t currentProcessId();

// true also where that cannot be told (no right to ask): only a process known to be gone is not.
bool processIsRunning(std::uint64_t id);

// The processors a search may use: the numbers in the calling thread's affinity mask, ascending,
// so that "taskset -c 0,1" gives two; {0} when the mask cannot be read and the system reports one
// processor or none.
std::vector<int> allowedCpus();

// Fills all of `bytes` from the system's cryptographic random source (getrandom(),
// BCryptGenRandom); false when it cannot deliver.
bool fillWithSystemRandomBytes(std::span<unsigned char> bytes);

}  // namespace engine
