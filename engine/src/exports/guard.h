#pragma once
// Every entry point runs its body through `guarded`: no exception leaves the library (GMP's
// allocation failures among them, see memory/gmp_memory.h), and every call holds what the
// engine's state asks of a call (see EngineState::Call) before its body runs. A body that uses
// the state takes it as its argument.

#include <cstdint>
#include <type_traits>

#include "state/engine_state.h"

namespace engine {

template <typename Body>
int16_t guarded(int16_t failure, Body&& body) noexcept {
  try {
    EngineState& state = EngineState::shared();
    const EngineState::Call call(state);
    if constexpr (std::is_invocable_v<Body&, EngineState&>) {
      return body(state);
    } else {
      return body();
    }
  } catch (...) {
    return failure;
  }
}

}  // namespace engine
