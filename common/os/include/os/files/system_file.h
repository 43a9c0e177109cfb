#pragma once
// An open file of the operating system, owned and closed when it goes out of scope. Its native
// value is a descriptor on POSIX systems and a HANDLE on Windows, kept as an integer so that no
// system header reaches the engine's own code; only the os/ implementations convert it.

#include <cstdint>
#include <utility>

namespace engine {

class SystemFile {
 public:
  // What a failed open gives on both systems: -1 is no descriptor, and INVALID_HANDLE_VALUE.
  static constexpr std::intptr_t none = -1;

  SystemFile() = default;
  explicit SystemFile(std::intptr_t native) : native_(native) {}
  SystemFile(const SystemFile&) = delete;
  SystemFile& operator=(const SystemFile&) = delete;
  SystemFile(SystemFile&& other) noexcept : native_(std::exchange(other.native_, none)) {}
  SystemFile& operator=(SystemFile&& other) noexcept {
    if (this != &other) reset(std::exchange(other.native_, none));
    return *this;
  }
  ~SystemFile() { reset(); }

  bool valid() const { return native_ != none; }
  std::intptr_t native() const { return native_; }

  void reset(std::intptr_t native = none) {
    if (valid()) closeNative(native_);
    native_ = native;
  }

  // Closes now and tells whether the close succeeded: for a written file a failed close can mean
  // that the data did not reach the disk.
  bool close() { return valid() && closeNative(std::exchange(native_, none)); }

 private:
  static bool closeNative(std::intptr_t native);

  std::intptr_t native_ = none;
};

}  // namespace engine
