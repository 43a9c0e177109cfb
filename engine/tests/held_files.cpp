#include "held_files.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

namespace engine::testing {

namespace fs = std::filesystem;

namespace {

bool isInside(const std::string& target, const fs::path& folder) {
  const std::string root = folder.string();
  return target == root || target.rfind(root + "/", 0) == 0;
}

// The targets of every descriptor of the process, by descriptor number.
std::vector<std::pair<std::string, std::string>> descriptorTargets() {
  std::vector<std::pair<std::string, std::string>> targets;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
    const fs::path target = fs::read_symlink(entry.path(), error);
    if (error) continue;  // the descriptor of the listing itself, closed by now
    std::string text = target.string();
    const std::string deleted = " (deleted)";
    if (text.size() > deleted.size() && text.ends_with(deleted)) {
      text.resize(text.size() - deleted.size());
    }
    targets.emplace_back(entry.path().filename().string(), text);
  }
  return targets;
}

}  // namespace

std::vector<std::string> descriptorsInto(const fs::path& folder) {
  std::vector<std::string> inside;
  for (const auto& [number, target] : descriptorTargets()) {
    if (isInside(target, folder)) inside.push_back(target);
  }
  return inside;
}

std::size_t watchesInto(const fs::path& folder) {
  // The inodes of the folder and of everything in it, as the kernel writes them in fdinfo.
  std::set<std::pair<unsigned long, unsigned long>> inodes;
  auto add = [&](const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return;
    const unsigned long kernelDevice = (static_cast<unsigned long>(major(status.st_dev)) << 20) |
                                       static_cast<unsigned long>(minor(status.st_dev));
    inodes.emplace(kernelDevice, static_cast<unsigned long>(status.st_ino));
  };
  add(folder);
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) add(entry.path());

  std::size_t watches = 0;
  for (const auto& [number, target] : descriptorTargets()) {
    if (target != "anon_inode:inotify") continue;
    std::ifstream info("/proc/self/fdinfo/" + number);
    std::string line;
    while (std::getline(info, line)) {
      unsigned long inode = 0, device = 0;
      // "inotify wd:1 ino:a2f3 sdev:800001 mask:..."
      const auto at = line.find(" ino:");
      if (line.rfind("inotify ", 0) != 0 || at == std::string::npos) continue;
      if (std::sscanf(line.c_str() + at, " ino:%lx sdev:%lx", &inode, &device) == 2 &&
          inodes.count({device, inode}) > 0) {
        ++watches;
      }
    }
  }
  return watches;
}

std::string heldInto(const fs::path& folder) {
  std::ostringstream text;
  for (const std::string& target : descriptorsInto(folder))
    text << "descriptor on " << target << "; ";
  if (const std::size_t watches = watchesInto(folder); watches > 0) {
    text << watches << " inotify watches";
  }
  return text.str();
}

}  // namespace engine::testing
