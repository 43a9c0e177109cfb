#include "os/files/working_folder.h"

namespace engine {

std::optional<std::string> workingFolderName() {
  return std::nullopt;
}

bool leadsToWorkingFolder(const std::string&) {
  return false;
}

}  // namespace engine
