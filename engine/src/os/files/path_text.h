#pragma once
// The engine carries paths between its parts as 8-bit text: the bytes of the names themselves on
// POSIX systems, UTF-8 on Windows, whose names are UTF-16. These two convert that text and paths
// into each other without loss. std::filesystem's own narrow conversions cannot be used for it on
// Windows: the compiler's library writes UTF-8 but reads the C locale's encoding, so a name beyond
// ASCII came back changed.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

std::filesystem::path pathOfText(std::string_view text);
std::string textOfPath(const std::filesystem::path& path);

}  // namespace engine
