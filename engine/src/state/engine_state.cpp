#include "state/engine_state.h"

#include <chrono>
#include <cstddef>

#include "memory/gmp_memory.h"

namespace engine {

namespace {

// Enough for the e, d and n files of a few keys and a p,q file.
constexpr std::size_t keyFileCapacity = 8;
// The tables of a few keys used one after another.
constexpr std::size_t keyTableCapacity = 4;

}  // namespace

EngineState::EngineState()
    : watcher_(newInotifyInstance()),
      keyFiles_(keyFileCapacity, std::chrono::system_clock::now, &watcher_),
      encryptor_(keyTableCapacity),
      decryptor_(keyTableCapacity) {
  raiseOnGmpMemoryFailure();
}

EngineState& EngineState::shared() {
  static EngineState state;
  return state;
}

CipherFileAppender& EngineState::cipherFiles() {
  // Destroyed when its thread ends, before the shared state for the thread that ends the process.
  thread_local CipherFileAppender appender(&shared().watcher_);
  return appender;
}

EngineState::Call::Call(EngineState& state) : notices_(state.watcher_) {}

void EngineState::releaseFiles() {
  cipherFiles().endRuns();
  keyFiles_.letGo();
}

}  // namespace engine
