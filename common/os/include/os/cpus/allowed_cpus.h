#pragma once
// The processors a search may use: the calling thread's affinity mask, so that "taskset -c 0,1"
// gives two.

#include <vector>

namespace engine {

// The processor numbers in the calling thread's affinity mask, ascending; {0} when the mask cannot
// be read and the system reports one processor or none.
std::vector<int> allowedCpus();

}  // namespace engine
