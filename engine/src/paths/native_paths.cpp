#include "paths/native_paths.h"

#include "drives/drive_table.h"
#include "drives/text_paths.h"

namespace engine {

std::optional<std::string> nativePathOf(const char* argument) {
  if (argument == nullptr) return std::nullopt;
  return drives::systemTextOfPath(drives::resolveOnSystem(argument));
}

std::optional<std::string> NativePaths::of(const char* argument) {
  if (argument == nullptr || drives::driveLetterOf(argument) != 'c') return nativePathOf(argument);
  std::lock_guard lock(mutex_);
  for (const auto& [text, native] : driveC_) {
    if (text == argument) return native;
  }
  std::string native = drives::systemTextOfPath(drives::resolveOnSystem(argument));
  driveC_[next_] = {argument, native};
  next_ = (next_ + 1) % driveC_.size();
  return native;
}

}  // namespace engine
