#include "os/files/path_text.h"

namespace engine {

std::filesystem::path pathOfText(std::string_view text) {
  return std::filesystem::path(std::string(text));
}

std::string textOfPath(const std::filesystem::path& path) {
  return path.native();
}

}  // namespace engine
