#include <utility>

#include "os/notices/path_watcher.h"

namespace engine {

// No watch is ever armed on Windows: every owner checks its path with a status at each call,
// which costs one open of the path's attributes.

PathWatch::PathWatch(PathWatch&& other) noexcept
    : watcher_(std::exchange(other.watcher_, nullptr)),
      id_(std::exchange(other.id_, 0)),
      lastingFailure_(other.lastingFailure_) {}

PathWatch& PathWatch::operator=(PathWatch&& other) noexcept {
  if (this != &other) {
    watcher_ = std::exchange(other.watcher_, nullptr);
    id_ = std::exchange(other.id_, 0);
    lastingFailure_ = other.lastingFailure_;
  }
  return *this;
}

PathWatch::~PathWatch() = default;

bool PathWatch::intact() const {
  return false;
}

bool PathWatch::opened() const {
  return false;
}

PathWatch PathWatch::failed(bool lasting) {
  PathWatch watch;
  watch.lastingFailure_ = lasting;
  return watch;
}

void PathWatch::release() {}

struct PathWatcher::Watches {};

PathWatcher::PathWatcher(SystemFile, FileSystemFilter) : watches_(std::make_unique<Watches>()) {}

PathWatcher::~PathWatcher() = default;

PathWatch PathWatcher::watch(const std::string&, WatchedFor) {
  return PathWatch::failed(true);
}

PathWatcher::CallScope::CallScope(PathWatcher&) : previous_(nullptr) {}

PathWatcher::CallScope::~CallScope() = default;

SystemFile openChangeNotices() {
  return SystemFile();
}

}  // namespace engine
