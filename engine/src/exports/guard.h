#pragma once
// Every entry point runs its body through `guarded`, so that no exception leaves the library.

#include <cstdint>
#include <new>

namespace engine {

template <typename Body>
int16_t guarded(int16_t failure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

}  // namespace engine
