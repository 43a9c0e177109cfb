#pragma once
// Files that get their name only once they are complete (O_TMPFILE), so that no name ever shows
// a half-written file, nor outlives a writer that was killed.

#include <filesystem>

#include "os/files/system_file.h"

namespace engine {

// A new file in `folder` that has no name yet, owner-only when `ownerOnly`; not valid where the
// folder's file system or the kernel cannot make one, and the caller then makes a named temporary
// file instead.
SystemFile openUnnamedFile(const std::filesystem::path& folder, bool ownerOnly);

// Gives the unnamed file `file` the name `path` in its folder. false where the name is taken
// (errno EEXIST): a link never replaces a file.
bool nameUnnamedFile(const SystemFile& file, const std::filesystem::path& path);

}  // namespace engine
