#include "os/cpus/pinned_thread.h"

#include <pthread.h>
#include <sched.h>

#include <system_error>

namespace engine {
namespace {

extern "C" void* runWork(void* work) {
  (*static_cast<std::function<void()>*>(work))();
  return nullptr;
}

// pthread_create with the attributes, which are destroyed afterwards.
int startThread(pthread_t& thread, pthread_attr_t& attributes, void* work) {
  const int error = pthread_create(&thread, &attributes, runWork, work);
  pthread_attr_destroy(&attributes);
  return error;
}

}  // namespace

struct PinnedThread::Thread {
  pthread_t id{};
};

PinnedThread::PinnedThread(int cpu, std::function<void()> work)
    : work_(std::make_unique<std::function<void()>>(std::move(work))),
      thread_(std::make_unique<Thread>()) {
  pthread_attr_t attributes;
  int error = pthread_attr_init(&attributes);
  if (error == 0) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    if (pthread_attr_setaffinity_np(&attributes, sizeof one, &one) == 0) {
      error = startThread(thread_->id, attributes, work_.get());
      if (error == 0) return;
      // A processor that went offline or left the mask: start unbound rather than not at all.
      error = pthread_attr_init(&attributes);
    }
  }
  if (error == 0) error = startThread(thread_->id, attributes, work_.get());
  if (error != 0) throw std::system_error(error, std::generic_category(), "pthread_create");
}

PinnedThread::~PinnedThread() {
  pthread_join(thread_->id, nullptr);
}

}  // namespace engine
