#pragma once
// Paths as the system's 8-bit text names them: UTF-8 on POSIX systems, the ANSI code page on
// Windows, whose file names are UTF-16 underneath.

#include <filesystem>
#include <string>
#include <string_view>

namespace drives {

std::filesystem::path pathOfSystemText(std::string_view text);

// The path in the system's 8-bit text; characters that the text cannot hold become "?".
std::string systemTextOfPath(const std::filesystem::path& path);

}  // namespace drives
