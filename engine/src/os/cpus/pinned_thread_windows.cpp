#include <windows.h>

#include <system_error>

#include "os/cpus/pinned_thread.h"

namespace engine {
namespace {

DWORD WINAPI runWork(void* work) {
  (*static_cast<std::function<void()>*>(work))();
  return 0;
}

}  // namespace

struct PinnedThread::Thread {
  HANDLE handle;
};

PinnedThread::PinnedThread(int cpu, std::function<void()> work)
    : work_(std::make_unique<std::function<void()>>(std::move(work))) {
  // Started suspended and bound before it runs; a processor outside the mask leaves it unbound.
  HANDLE handle = CreateThread(nullptr, 0, runWork, work_.get(), CREATE_SUSPENDED, nullptr);
  if (handle == nullptr) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "CreateThread");
  }
  if (cpu >= 0 && cpu < static_cast<int>(8 * sizeof(DWORD_PTR))) {
    SetThreadAffinityMask(handle, DWORD_PTR{1} << cpu);
  }
  ResumeThread(handle);
  thread_ = std::make_unique<Thread>(Thread{handle});
}

PinnedThread::~PinnedThread() {
  WaitForSingleObject(thread_->handle, INFINITE);
  CloseHandle(thread_->handle);
}

}  // namespace engine
