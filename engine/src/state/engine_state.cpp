#include "state/engine_state.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <new>

#include "memory/gmp_memory.h"

namespace engine {

namespace {

// Enough for the e, d and n files of a few keys and a p,q file.
constexpr std::size_t keyFileCapacity = 8;
// The tables of a few keys used one after another.
constexpr std::size_t keyTableCapacity = 4;

void destroyAppender(void* appender) {
  delete static_cast<CipherFileAppender*>(appender);
}

}  // namespace

EngineState::EngineState()
    : watcher_(openChangeNotices()),
      paths_(&watcher_),
      keyFiles_(keyFileCapacity, std::chrono::system_clock::now, &watcher_),
      encryptor_(keyTableCapacity),
      decryptor_(keyTableCapacity),
      appenders_(destroyAppender) {
  raiseOnGmpMemoryFailure();
}

EngineState& EngineState::shared() {
  // Never destroyed: a thread may still be in a call, or end and give back its appender, while
  // the process runs its exit handlers.
  static EngineState& state = *new EngineState;
  return state;
}

CipherFileAppender& EngineState::cipherFiles() {
  // Kept under a key, destroyed when its thread ends, rather than as a thread_local object: the C
  // library ends the process where it cannot register the destructor of one.
  auto* appender = static_cast<CipherFileAppender*>(appenders_.get());
  if (appender != nullptr) return *appender;
  auto made = std::make_unique<CipherFileAppender>(&watcher_);
  if (!appenders_.set(made.get())) throw std::bad_alloc();
  return *made.release();
}

EngineState::Call::Call(EngineState& state) : notices_(state.watcher_) {}

void EngineState::releaseFiles() {
  cipherFiles().endRuns();
  keyFiles_.letGo();
}

}  // namespace engine
