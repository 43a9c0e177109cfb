#include "paths/native_paths.h"

#include <filesystem>

#include "drives/drive_table.h"
#include "drives/text_paths.h"
#include "os/files/folder_entries.h"

namespace engine {

namespace {

// Enough for the e, d and n files of a few keys and their cipher files.
constexpr std::size_t capacity = 8;

}  // namespace

bool namesAFile(const char* argument) {
  return argument != nullptr && drives::whyNoFileIsNamed(argument).empty();
}

std::optional<std::string> nativePathOf(const char* argument) {
  if (!namesAFile(argument)) return std::nullopt;
  return drives::systemTextOfPath(drives::resolveOnSystem(argument));
}

std::string NativePaths::nativeOf(std::string_view text, Checks& checks) {
  std::optional<std::size_t> outdated;
  for (std::size_t index = 0; index < mappings_.size(); ++index) {
    if (mappings_[index].text != text) continue;
    if (current(mappings_[index], checks)) return mappings_[index].native;
    outdated = index;
    break;
  }
  Mapping made = mapped(text, checks);
  std::string native = made.native;
  // A mapping that follows the mounts is kept only where the watcher counts their changes.
  if (made.followsMounts && !mountChanges(checks)) return native;
  if (outdated) {
    mappings_[*outdated] = std::move(made);
  } else if (mappings_.size() < capacity) {
    mappings_.push_back(std::move(made));
  } else {
    mappings_[next_] = std::move(made);
    next_ = (next_ + 1) % capacity;
  }
  return native;
}

bool NativePaths::current(const Mapping& mapping, Checks& checks) {
  if (mapping.followsMounts && mountChanges(checks) != mapping.mountChanges) return false;
  return mapping.workingFolder.empty() || workingFolder(checks) == mapping.workingFolder;
}

NativePaths::Mapping NativePaths::mapped(std::string_view text, Checks& checks) {
  Mapping made;
  made.text = text;
  const std::filesystem::path native = drives::resolveOnSystem(text);
  made.native = drives::systemTextOfPath(native);
  made.followsMounts = drives::followsMounts(text);
  if (!native.empty() && native.is_relative() && mountChanges(checks)) {
    const std::optional<std::string>& folder = workingFolder(checks);
    if (folder && leadsToWorkingFolder(*folder)) {
      made.native = drives::systemTextOfPath(drives::pathOfSystemText(*folder) / native);
      made.workingFolder = *folder;
      // A volume mounted over the working folder or above it would hide it from its name.
      made.followsMounts = true;
    }
  }
  made.mountChanges = mountChanges(checks).value_or(0);
  return made;
}

std::optional<std::uint64_t> NativePaths::mountChanges(Checks& checks) {
  if (!checks.mountChanges) {
    checks.mountChanges = watcher_ != nullptr ? watcher_->mountChanges() : std::nullopt;
  }
  return *checks.mountChanges;
}

const std::optional<std::string>& NativePaths::workingFolder(Checks& checks) {
  if (!checks.workingFolder) checks.workingFolder = workingFolderName();
  return *checks.workingFolder;
}

}  // namespace engine
