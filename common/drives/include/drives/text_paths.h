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

// Why the system's 8-bit text `text` can name no file, as the words that follow the file's name in
// a sentence, or "" where it may name one. On Windows a "?" (but in the "\\?\" or "\\.\" that
// begins a path in the system's own syntax) is no character of a file name: it is what a conversion
// to the ANSI code page makes of a character outside it. Elsewhere any text may name a file.
std::string whyNoFileIsNamed(std::string_view text);

}  // namespace drives
