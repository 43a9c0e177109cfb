#pragma once
// A flag that tells the searches and the long tests to give up: one thread's result made the
// others' work useless.

#include <atomic>

namespace engine {

using StopFlag = std::atomic<bool>;

inline bool raised(const StopFlag& stop) {
  return stop.load(std::memory_order_relaxed);
}

// For callers that never stop a test midway.
inline const StopFlag& neverStop() {
  static const StopFlag never{false};
  return never;
}

}  // namespace engine
