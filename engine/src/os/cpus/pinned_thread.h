#pragma once
// A thread bound to one processor from its first instruction, so that threads started together do
// not begin on their starter's processor and wait for the scheduler to spread them.

#include <functional>
#include <memory>

namespace engine {

class PinnedThread {
 public:
  // Runs `work` on a new thread bound to `cpu`, or free to move where the binding is refused.
  // `work` must not throw. Throws std::system_error when no thread can be started.
  PinnedThread(int cpu, std::function<void()> work);
  // Waits for `work` to return.
  ~PinnedThread();

  PinnedThread(const PinnedThread&) = delete;
  PinnedThread& operator=(const PinnedThread&) = delete;

 private:
  struct Thread;  // the system's own, as each system names it
  std::unique_ptr<std::function<void()>> work_;
  std::unique_ptr<Thread> thread_;
};

}  // namespace engine
