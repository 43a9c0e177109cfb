#pragma once
// The native path for a path argument: drive-letter paths mapped through the drive layer, all
// others native, with "\" separating folders in them too, as the program reads a typed path.
// The engine keeps it as the system's 8-bit text, as the caller gave it (the ANSI code page on
// Windows), and makes it a file system path with drives::pathOfSystemText only: std::filesystem's
// own conversions of 8-bit text on Windows read it neither as the code page nor as its own
// string() wrote it.

#include <array>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace engine {

// nullopt for a null pointer, which is a failure of the call rather than a crash.
std::optional<std::string> nativePathOf(const char* argument);

// The same mapping for the calls made once per character or token. Drive "c:" always stands for
// the root, so its mappings are kept: the program names the same few files on every call of a run.
// Other letters follow the mounts and are mapped afresh.
class NativePaths {
 public:
  std::optional<std::string> of(const char* argument);

 private:
  std::mutex mutex_;
  std::array<std::pair<std::string, std::string>, 8> driveC_;
  std::size_t next_ = 0;
};

}  // namespace engine
