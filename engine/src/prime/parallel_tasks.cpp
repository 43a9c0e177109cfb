#include "prime/parallel_tasks.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace engine {

void runTasksAtOnce(std::size_t tasks, unsigned threads, StopFlag& stop,
                    const std::function<void(std::size_t)>& run) {
  std::atomic<std::size_t> next{0};
  FirstError errors;
  const auto work = [&] {
    try {
      for (std::size_t task = next++; task < tasks; task = next++) run(task);
    } catch (...) {
      errors.capture();
      stop = true;
    }
  };
  const auto helpers = static_cast<std::size_t>(std::max(threads, 1U) - 1);
  {
    std::vector<std::jthread> started;
    try {
      for (std::size_t i = 0; i < std::min(helpers, tasks); ++i) started.emplace_back(work);
    } catch (...) {
      // Fewer helpers: those already started share out every task with the caller all the same.
    }
    work();
  }
  errors.rethrowIfAny();
}

}  // namespace engine
