#include "os/processes/thread_values.h"

// POSIX threads' keys; on Windows those of the C runtime's POSIX threads (winpthreads), which run
// the destructors when any thread ends, whatever made it.
#include <pthread.h>

#include <new>

namespace engine {

namespace {

pthread_key_t keyOf(std::uintptr_t slot) {
  return static_cast<pthread_key_t>(slot);
}

}  // namespace

ThreadValues::ThreadValues(void (*destroy)(void*)) {
  pthread_key_t key{};
  if (pthread_key_create(&key, destroy) != 0) throw std::bad_alloc();
  slot_ = static_cast<std::uintptr_t>(key);
}

void* ThreadValues::get() const {
  return pthread_getspecific(keyOf(slot_));
}

bool ThreadValues::set(void* value) {
  return pthread_setspecific(keyOf(slot_), value) == 0;
}

}  // namespace engine
