#pragma once
// A folder's entries as they stand, links not followed: what the key file writer needs to follow
// a key file's links and to clear away what dead writers left. Nothing here allocates inside a
// call that ends the process when memory runs out (as std::filesystem's noexcept calls do).

#include <filesystem>
#include <functional>
#include <optional>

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

}  // namespace engine
