#pragma once
// The description of the run-time failure that a piece of test code raises.

#include <QString>

#include "failures/runtime_failure.h"

// What `run` raises as RuntimeFailure, by its description; "" when it raises none.
template <typename Run>
QString failureOf(Run&& run) {
  try {
    run();
  } catch (const RuntimeFailure& failure) {
    return failure.description();
  }
  return QString();
}
