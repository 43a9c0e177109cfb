#pragma once
// The working folder by its absolute name, so that a relative path can be handled, and watched,
// as the absolute path it names while the working folder stays where it is.

#include <optional>
#include <string>

namespace engine {

// The working folder's absolute name as the system gives it now, in the system's 8-bit text;
// nullopt where it has none (the folder removed, or out of the root's reach) or the text cannot
// hold it.
std::optional<std::string> workingFolderName();

// Whether `name` leads to the working folder itself: every folder on the way can be searched and
// nothing is mounted over it, so that an absolute path under it names what the relative path does.
// On Windows the name always does: a folder that a process works in cannot be renamed meanwhile.
bool leadsToWorkingFolder(const std::string& name);

}  // namespace engine
