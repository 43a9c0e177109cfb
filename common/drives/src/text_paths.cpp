#include "drives/text_paths.h"

namespace drives {

std::filesystem::path pathOfSystemText(std::string_view text) {
  return std::filesystem::path(std::string(text));
}

std::string systemTextOfPath(const std::filesystem::path& path) {
  return path.native();
}

std::string whyNoFileIsNamed(std::string_view) {
  return {};
}

}  // namespace drives
