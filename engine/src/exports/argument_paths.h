#pragma once
// The native path for a path argument: drive-letter paths mapped, all others used unchanged.

#include <filesystem>
#include <optional>

#include "drives/drive_table.h"

namespace engine {

// nullopt for a null pointer, which is a failure of the call rather than a crash.
inline std::optional<std::filesystem::path> nativePathOf(const char* argument) {
  if (argument == nullptr) return std::nullopt;
  return drives::resolveOnSystem(argument);
}

}  // namespace engine
