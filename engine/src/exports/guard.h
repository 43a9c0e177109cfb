#pragma once
// Every entry point runs its body through `guarded`: no exception leaves the library (GMP's
// allocation failures among them, see memory/gmp_memory.h), and every call holds what the
// engine's state asks of a call (see EngineState::Call) before its body runs. A body that uses
// the state takes it as its argument. Each call begins with an empty failure description (see
// failures/failure_description.h); an exception that no site described is described here.

#include <cstdint>
#include <new>
#include <system_error>
#include <type_traits>

#include "failures/failure_description.h"
#include "state/engine_state.h"

namespace engine {

template <typename Body>
int16_t guarded(int16_t failure, Body&& body) noexcept {
  clearFailureDescription();
  try {
    EngineState& state = EngineState::shared();
    const EngineState::Call call(state);
    if constexpr (std::is_invocable_v<Body&, EngineState&>) {
      return body(state);
    } else {
      return body();
    }
  } catch (const std::bad_alloc&) {
    return failWith(failure, "The engine ran out of memory.");
  } catch (const std::system_error& error) {
    if (error.code() == std::errc::resource_unavailable_try_again) {
      return failWith(failure,
                      "The engine could not start a thread: the system has none to spare.");
    }
    return failWith(failure, "A call to the system failed within the engine.");
  } catch (...) {
    return failure;
  }
}

}  // namespace engine
