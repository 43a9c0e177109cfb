#pragma once
// What the process holds in a folder, as the kernel lists it: open descriptors and inotify
// watches.

#include <filesystem>
#include <string>
#include <vector>

namespace engine::testing {

// The targets of the process's descriptors that are the folder or lie inside it.
std::vector<std::string> descriptorsInto(const std::filesystem::path& folder);

// How many of the process's inotify watches are on the folder or on something inside it.
std::size_t watchesInto(const std::filesystem::path& folder);

// Both of the above, as one text for a test's message; empty when nothing is held.
std::string heldInto(const std::filesystem::path& folder);

}  // namespace engine::testing
