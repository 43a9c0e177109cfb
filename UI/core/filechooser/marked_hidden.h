#pragma once
// Whether the system marks a file hidden by more than its name: on Windows by the hidden or the
// system attribute, which a file list leaves out as the system's own lists do. A name that begins
// with "." is left out everywhere (chooser_paths.cpp); POSIX systems have no other mark.

#include <filesystem>

namespace chooser {

bool markedHidden(const std::filesystem::path& entry);

}  // namespace chooser
