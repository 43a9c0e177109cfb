/*
 * Splits an absolute path into its names, refusing a relative path or any ".." with nullopt.
 */
#include "os/notices/path_components.h"

namespace engine {

std::optional<std::vector<std::string>> componentsOfAbsolutePath(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  std::vector<std::string> names;
  std::size_t begin = 0;
  // "/a//./b/" yields a and b; "/" yields an empty list, which is not a refusal.
  while (begin < path.size()) {
    std::size_t end = path.find('/', begin);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view name = path.substr(begin, end - begin);
    if (name == "..") return std::nullopt;
    if (!name.empty() && name != ".") names.emplace_back(name);
    begin = end + 1;
  }
  return names;
}

}  // namespace engine
