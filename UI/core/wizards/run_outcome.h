#pragma once

// How a wizard's run ended when it raised no run-time failure.
enum class RunOutcome {
  completed,
  engineFailure  // the engine answered with its failure result
};
