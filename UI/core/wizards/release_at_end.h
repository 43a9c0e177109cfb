#pragma once
// The end of a run that has handed the engine its files: the engine lets go of the cipher file
// and the key files however the run ends, so that nothing of the run stays open (a volume can
// then be unmounted). A run of appends also begins with a release: it tells the engine that this
// thread says when its runs end, so that within the run any change to the cipher file fails, an
// emptied one too.

#include "engine/engine_binding.h"
#include "failures/runtime_failure.h"

class ReleaseAtEnd {
 public:
  enum Start { quiet, announced };

  explicit ReleaseAtEnd(EngineBinding& engine, Start start = quiet) : engine_(engine) {
    if (start == announced) release();
  }
  ~ReleaseAtEnd() { release(); }
  ReleaseAtEnd(const ReleaseAtEnd&) = delete;
  ReleaseAtEnd& operator=(const ReleaseAtEnd&) = delete;

 private:
  void release() {
    try {
      engine_.releasefiles();
    } catch (const RuntimeFailure&) {
      // Only an engine that cannot be loaded fails here, and the run meets that failure itself.
    }
  }

  EngineBinding& engine_;
};
