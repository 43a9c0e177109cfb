#pragma once
// The native path for a path argument: drive-letter paths mapped through the drive layer, all
// others used unchanged.

#include <optional>
#include <string>

namespace engine {

// nullopt for a null pointer, which is a failure of the call rather than a crash.
std::optional<std::string> nativePathOf(const char* argument);

}  // namespace engine
