#pragma once
// Processes by number: this one's, and whether another one still runs.

#include <cstdint>

namespace engine {

std::uint64_t currentProcessId();

// true also where that cannot be told (no right to ask): only a process known to be gone is not.
bool processIsRunning(std::uint64_t id);

}  // namespace engine
