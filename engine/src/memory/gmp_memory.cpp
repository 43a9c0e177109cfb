#include "memory/gmp_memory.h"

#include <gmp.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "os/libraries/shared_libraries.h"

namespace engine {

namespace {

void* allocate(std::size_t size) {
  void* block = std::malloc(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* reallocate(void* block, std::size_t, std::size_t size) {
  void* moved = std::realloc(block, size);
  // The old block stays as it was, and with it the number that owns it.
  if (moved == nullptr) throw std::bad_alloc();
  return moved;
}

void release(void* block, std::size_t) {
  std::free(block);
}

bool gmpHasItsOwnFunctions() {
  void* (*allocateNow)(std::size_t) = nullptr;
  void* (*reallocateNow)(void*, std::size_t, std::size_t) = nullptr;
  void (*releaseNow)(void*, std::size_t) = nullptr;
  mp_get_memory_functions(&allocateNow, &reallocateNow, &releaseNow);
  // GMP exports its defaults under these names; where they cannot be found, nothing is changed.
  void* const ownAllocate = processSymbol("__gmp_default_allocate");
  return ownAllocate != nullptr && reinterpret_cast<void*>(allocateNow) == ownAllocate &&
         reinterpret_cast<void*>(releaseNow) == processSymbol("__gmp_default_free");
}

}  // namespace

void raiseOnGmpMemoryFailure() {
  static const bool set = [] {
    if (!gmpHasItsOwnFunctions()) return false;
    mp_set_memory_functions(allocate, reallocate, release);
    return true;
  }();
  static_cast<void>(set);
}

}  // namespace engine
