#pragma once
// A pointer of each thread's own, handed to a function when its thread ends: what a thread keeps
// from one call to the next without a thread_local object, whose destructor the C library ends
// the process over where it cannot register it.

#include <cstdint>

namespace engine {

class ThreadValues {
 public:
  // `destroy` is called with a thread's value, where it is not null, when that thread ends.
  // Raises std::bad_alloc where the system has no slot left. The slot is never given back: a
  // thread may end after its owner is gone.
  explicit ThreadValues(void (*destroy)(void*));
  ThreadValues(const ThreadValues&) = delete;
  ThreadValues& operator=(const ThreadValues&) = delete;

  // The calling thread's value; null until it sets one.
  void* get() const;
  // false where the system cannot keep it.
  bool set(void* value);

 private:
  std::uintptr_t slot_ = 0;  // the system's key of it
};

}  // namespace engine
