#pragma once
// How many searches run at once.

namespace engine {

// The processors this process may run on (its affinity mask, so "taskset -c 0,1" gives 2), at
// least 1.
unsigned searchThreadCount();

}  // namespace engine
