#include "drives/mount_table.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>

namespace drives {

namespace {

int descriptorOf(std::intptr_t native) {
  return static_cast<int>(native);
}

// The table escapes blanks, tabs, newlines and backslashes as a backslash and three octal digits.
std::string unescapeField(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                       std::all_of(field.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                   field.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                                   [](char c) { return c >= '0' && c <= '7'; });
    if (octal) {
      out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                               (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw,errors=continue": six
// fields, optional fields up to "-", then type, source and the file system's own options.
std::optional<Mount> parseLine(std::string_view line) {
  const std::vector<std::string_view> fields = split(line, ' ');
  const auto dash = std::find(fields.begin(), fields.end(), std::string_view("-"));
  if (dash - fields.begin() < 6 || fields.end() - dash < 3) return std::nullopt;
  Mount mount;
  mount.device = std::string(fields[2]);
  mount.root = unescapeField(fields[3]);
  mount.mountPoint = unescapeField(fields[4]);
  for (std::string_view option : split(fields[5], ',')) mount.options.emplace_back(option);
  mount.fsType = unescapeField(dash[1]);
  mount.source = unescapeField(dash[2]);
  return mount;
}

}  // namespace

bool Mount::readOnly() const {
  return std::find(options.begin(), options.end(), "ro") != options.end();
}

std::vector<Mount> parseMountInfo(std::string_view text) {
  std::vector<Mount> mounts;
  for (std::string_view line : split(text, '\n')) {
    if (auto mount = parseLine(line)) mounts.push_back(std::move(*mount));
  }
  return mounts;
}

MountTableFile::MountTableFile(const std::filesystem::path& path)
    : path_(path), native_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), openedBy_(::getpid()) {}

MountTableFile::~MountTableFile() {
  if (opened()) ::close(descriptorOf(native_));
}

bool MountTableFile::reopenAfterFork() {
  const pid_t process = ::getpid();
  if (process == openedBy_) return false;
  if (opened()) ::close(descriptorOf(native_));
  native_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  openedBy_ = process;
  return true;
}

bool MountTableFile::changedSinceLastCheck() {
  if (reopenAfterFork() || !opened()) return true;
  pollfd watch{descriptorOf(native_), changeEvents(), 0};
  int ready = 0;
  do {
    ready = ::poll(&watch, 1, 0);
  } while (ready < 0 && errno == EINTR);
  // A failed poll cannot tell: the caller reads the table afresh.
  return ready < 0 || (ready > 0 && changedIn(watch.revents));
}

short MountTableFile::changeEvents() {
  return POLLPRI;
}

bool MountTableFile::changedIn(short returned) {
  // The kernel marks a change with POLLERR and POLLPRI.
  return (returned & (POLLPRI | POLLERR)) != 0;
}

std::string MountTableFile::read() const {
  if (!opened()) return {};
  std::string text;
  std::array<char, 65536> buffer{};
  for (;;) {
    const ssize_t got = ::pread(descriptorOf(native_), buffer.data(), buffer.size(),
                                static_cast<off_t>(text.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return text;
}

}  // namespace drives
