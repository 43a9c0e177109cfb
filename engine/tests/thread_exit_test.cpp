// The engine registers no destructor for the end of a thread with the C library, which ends the
// process where it cannot allocate the room for one (glibc: "failed to register TLS destructor").
// The linker's --wrap sends the registrations of the static copy of the engine here to be counted.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "state/engine_state.h"

// The names are the linker's, reserved as they are.
extern "C" int __real___cxa_thread_atexit(  // NOLINT(bugprone-reserved-identifier)
    void (*destructor)(void*), void* object, void* owner);

namespace {

std::atomic<int> registrations{0};

}  // namespace

extern "C" int __wrap___cxa_thread_atexit(  // NOLINT(bugprone-reserved-identifier)
    void (*destructor)(void*), void* object, void* owner) {
  ++registrations;
  return __real___cxa_thread_atexit(destructor, object, owner);
}

namespace engine {
namespace {

TEST(ThreadExit, AThreadsFirstAppenderRegistersNoDestructor) {
  const int before = registrations;
  std::thread([] { static_cast<void>(EngineState::shared().cipherFiles()); }).join();
  EXPECT_EQ(registrations, before);
}

}  // namespace
}  // namespace engine
