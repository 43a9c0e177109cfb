#include "paths/native_paths.h"

#include <array>
#include <mutex>
#include <utility>

#include "drives/drive_table.h"

namespace engine {

namespace {

// Drive "c:" always stands for the root, so its mappings can be kept: the program names the same
// few files on every call of a run. Other letters follow the mounts and are mapped afresh.
class DriveCPaths {
 public:
  std::string nativeOf(const char* argument) {
    std::lock_guard lock(mutex_);
    for (const auto& [text, native] : known_) {
      if (text == argument) return native;
    }
    std::string native = drives::resolveOnSystem(argument).native();
    known_[next_] = {argument, native};
    next_ = (next_ + 1) % known_.size();
    return native;
  }

 private:
  std::mutex mutex_;
  std::array<std::pair<std::string, std::string>, 8> known_;
  std::size_t next_ = 0;
};

}  // namespace

std::optional<std::string> nativePathOf(const char* argument) {
  if (argument == nullptr) return std::nullopt;
  switch (drives::driveLetterOf(argument)) {
    case 0:
      return std::string(argument);
    case 'c': {
      static DriveCPaths driveC;
      return driveC.nativeOf(argument);
    }
    default:
      return drives::resolveOnSystem(argument).native();
  }
}

}  // namespace engine
