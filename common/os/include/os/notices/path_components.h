#pragma once
// The names along an absolute path, for watching every folder on the way to its file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The names after "/", without empty ones and ".": "/home//ann/./e.txt" gives home, ann, e.txt.
// nullopt for a relative path, which the working folder could move without any notice, and for
// one with "..", whose meaning depends on what the folder before it is.
std::optional<std::vector<std::string>> componentsOfAbsolutePath(std::string_view path);

}  // namespace engine
