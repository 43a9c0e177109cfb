#pragma once
// The native path for a path argument: drive-letter paths mapped through the drive layer, all
// others native, with "\" separating folders in them too, as the program reads a typed path.
// The engine keeps it as the system's 8-bit text, as the caller gave it (the ANSI code page on
// Windows), and makes it a file system path with drives::pathOfSystemText only: std::filesystem's
// own conversions of 8-bit text on Windows read it neither as the code page nor as its own
// string() wrote it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/notices/path_watcher.h"

namespace engine {

// nullopt for a null pointer, which is a failure of the call rather than a crash, and for a name
// that can be no file's (see drives::whyNoFileIsNamed), which is refused before any file is
// looked at.
std::optional<std::string> nativePathOf(const char* argument);

// Whether `argument` may name a file: not null, and not a name that can be no file's.
bool namesAFile(const char* argument);

// The same mapping for the calls made once per character or token, which name the same few files
// on every call of a run: each mapping is kept, and checked at each use against only what can
// have changed it. Drive "c:" and native paths map alike for ever; another letter stands for its
// volume until the mounts change. A relative path becomes the absolute path under the working
// folder, so that its files can be watched as any other, for as long as the working folder keeps
// its name and the mounts do not change (a mount over it would hide it from its absolute name);
// where that cannot be told, it stays relative.
class NativePaths {
 public:
  // The watcher tells when the mounts change; without one, or one that cannot tell, other letters
  // are mapped afresh at each use and relative paths stay relative. It must outlive this.
  explicit NativePaths(PathWatcher* watcher = nullptr) : watcher_(watcher) {}

  // nullopt when any argument is a null pointer or a name that can be no file's.
  template <std::size_t count>
  std::optional<std::array<std::string, count>> of(
      const std::array<const char*, count>& arguments) {
    std::array<std::string, count> natives;
    std::lock_guard lock(mutex_);
    Checks checks;
    for (std::size_t index = 0; index < count; ++index) {
      if (!namesAFile(arguments[index])) return std::nullopt;
      natives[index] = nativeOf(arguments[index], checks);
    }
    return natives;
  }

 private:
  struct Mapping {
    std::string text;
    std::string native;
    bool followsMounts = false;
    std::uint64_t mountChanges = 0;  // as the watcher counted them when it was made
    std::string workingFolder;       // the name it was made under; empty where it was not relative
  };
  // What the mappings of one call depend on, each looked at once and only where needed.
  struct Checks {
    std::optional<std::optional<std::uint64_t>> mountChanges;
    std::optional<std::optional<std::string>> workingFolder;
  };

  std::string nativeOf(std::string_view text, Checks& checks);
  bool current(const Mapping& mapping, Checks& checks);
  Mapping mapped(std::string_view text, Checks& checks);
  std::optional<std::uint64_t> mountChanges(Checks& checks);
  const std::optional<std::string>& workingFolder(Checks& checks);

  PathWatcher* const watcher_;
  std::mutex mutex_;
  std::vector<Mapping> mappings_;  // a few, replaced in turn once full
  std::size_t next_ = 0;
};

}  // namespace engine
