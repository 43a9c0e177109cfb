#include "os/files/working_folder.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace engine {

std::optional<std::string> workingFolderName() {
  // Not filled first: getcwd writes the name and its end, and this runs at every call.
  std::array<char, PATH_MAX> buffer;
  // A name that does not begin at the root (a folder out of the root's reach) is none.
  if (::getcwd(buffer.data(), buffer.size()) == nullptr || buffer[0] != '/') return std::nullopt;
  return std::string(buffer.data());
}

bool leadsToWorkingFolder(const std::string& name) {
  struct stat byName {};
  struct stat itself {};
  return ::stat(name.c_str(), &byName) == 0 && ::stat(".", &itself) == 0 &&
         byName.st_dev == itself.st_dev && byName.st_ino == itself.st_ino;
}

}  // namespace engine
