#pragma once
// The end of a run that has handed the engine its files: the engine lets go of the cipher file
// and the key files however the run ends, so that nothing of the run stays open (a volume can
// then be unmounted).

#include "engine/engine_binding.h"
#include "failures/runtime_failure.h"

class ReleaseAtEnd {
 public:
  explicit ReleaseAtEnd(EngineBinding& engine) : engine_(engine) {}
  ~ReleaseAtEnd() {
    try {
      engine_.releasefiles();
    } catch (const RuntimeFailure&) {
      // Only an engine that cannot be loaded fails here, and the run has met that failure first.
    }
  }
  ReleaseAtEnd(const ReleaseAtEnd&) = delete;
  ReleaseAtEnd& operator=(const ReleaseAtEnd&) = delete;

 private:
  EngineBinding& engine_;
};
