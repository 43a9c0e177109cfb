#pragma once
// Folders: their entries as they stand, links not followed (what the key file writer needs to
// follow a key file's links and to clear away what dead writers left, and what the file chooser
// leaves out), and the working folder by its absolute name, so that a relative path can be
// handled, and watched, as the absolute path it names while the working folder stays where it
// is. Nothing here allocates inside a call that ends the process when memory runs out (as
// std::filesystem's noexcept calls do).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Where the symbolic link at `path` points, as the link says it; nullopt where `path` is no link
// or its target cannot be read.
std::optional<std::filesystem::path> linkTargetOf(const std::filesystem::path& path);

// Whether the system would follow the symbolic link at `path` for this process. Linux with
// fs.protected_symlinks set (or unreadable) follows a link in a sticky folder that everyone may
// write to only where the link is owned by the follower or by the folder's owner, so that no
// other user's link there leads a write to a file of ours.
bool systemFollowsLink(const std::filesystem::path& path);

// Calls `visit` with the name of each entry of `folder`; false, with none visited, where the
// folder cannot be read.
bool forEachEntryOf(const std::filesystem::path& folder,
                    const std::function<void(const std::filesystem::path& name)>& visit);

// Whether `path` itself, not what a link there leads to, is a regular file.
bool isRegularFileItself(const std::filesystem::path& path);

// Whether the system marks the entry `path` hidden by more than its name: on Windows by the
// hidden or the system attribute, which a file list leaves out as the system's own lists do. A
// name that begins with "." is left out everywhere (the file chooser's own rule); POSIX systems
// have no other mark.
bool markedHidden(const std::filesystem::path& path);

// The working folder's absolute name as the system gives it now, in the system's 8-bit text;
// nullopt where it has none (the folder removed, or out of the root's reach) or the text cannot
// hold it.
std::optional<std::string> workingFolderName();

// Whether `name` leads to the working folder itself: every folder on the way can be searched and
// nothing is mounted over it, so that an absolute path under it names what the relative path does.
// On Windows the name always does: a folder that a process works in cannot be renamed meanwhile.
bool leadsToWorkingFolder(const std::string& name);

}  // namespace engine
