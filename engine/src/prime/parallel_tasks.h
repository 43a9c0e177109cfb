#pragma once
// Tasks shared out among threads, and the first exception of any of them carried to the caller.

#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>

#include "prime/stop_flag.h"

namespace engine {

class FirstError {
 public:
  void capture() {
    const std::lock_guard lock(mutex_);
    if (!error_) error_ = std::current_exception();
  }
  void rethrowIfAny() {
    if (error_) std::rethrow_exception(error_);
  }

 private:
  std::mutex mutex_;
  std::exception_ptr error_;
};

// Runs run(0) ... run(tasks - 1) on `threads` threads: the calling thread and others, free to move
// among its processors, each taking the next task that none has taken. A task that throws
// raises `stop`, so that the others may give up, and its exception is rethrown once every thread
// has ended.
void runTasksAtOnce(std::size_t tasks, unsigned threads, StopFlag& stop,
                    const std::function<void(std::size_t)>& run);

}  // namespace engine
