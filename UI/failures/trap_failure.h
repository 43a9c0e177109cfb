#pragma once
// The heart of every error trap: runs a command and hands back the description of the run-time
// failure that ended it, so that each trap only decides how to report it.

#include <QString>
#include <exception>
#include <optional>

#include "failures/runtime_failure.h"

// nullopt when `command` ran to its end.
template <typename Command>
std::optional<QString> trapFailure(Command&& command) {
  try {
    command();
    return std::nullopt;
  } catch (const RuntimeFailure& failure) {
    return failure.description();
  } catch (const std::exception& failure) {
    return QString::fromLocal8Bit(failure.what());
  }
}
