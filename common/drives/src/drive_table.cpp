#include "drives/drive_table.h"

#include "drives/text_paths.h"

#include <algorithm>
#include <cctype>

namespace drives {

DriveTable::DriveTable(std::vector<Drive> drives) : drives_(std::move(drives)) {
  for (Drive& drive : drives_) {
    drive.letter = static_cast<char>(std::tolower(static_cast<unsigned char>(drive.letter)));
  }
  std::sort(drives_.begin(), drives_.end(),
            [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
}

const Drive* DriveTable::find(char letter) const {
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  for (const Drive& drive : drives_) {
    if (drive.letter == lower) return &drive;
  }
  return nullptr;
}

char driveLetterOf(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return 0;
  const auto first = static_cast<unsigned char>(path[0]);
  if (!std::isalpha(first)) return 0;
  return static_cast<char>(std::tolower(first));
}

namespace {

// Appends the folders of `rest` (separated by "\" or "/") to `root`, dropping empty parts.
std::filesystem::path joinUnder(const std::filesystem::path& root, std::string_view rest) {
  std::filesystem::path result = root;
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = rest.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = rest.size();
    if (end > start) result /= pathOfSystemText(rest.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

// A path without a drive of the table: native, but "\" separates folders in it too, so that the
// file a typed path names is the same whichever separator was typed.
std::filesystem::path withSlashes(std::string_view path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  return pathOfSystemText(native);
}

}  // namespace

std::optional<std::filesystem::path> DriveTable::toNative(std::string_view path) const {
  const char letter = driveLetterOf(path);
  if (letter == 0) return std::nullopt;
  const Drive* drive = find(letter);
  if (drive == nullptr) return std::nullopt;
  return joinUnder(drive->root, path.substr(2));
}

std::filesystem::path resolve(std::string_view path, const DriveTable& table) {
  if (auto native = table.toNative(path)) return *native;
  return withSlashes(path);
}

}  // namespace drives
