/*
 * Hands out move-only PathWatch handles that ask their PathWatcher, by id, whether a path's watch
 * still holds. The watcher answers from the system's Watches under one mutex, after reading the
 * queued notices. A CallScope reads them once up front, so that later questions on its thread skip
 * the read. Handles keep a plain pointer, so the watcher must outlive them.
 */
#include "os/notices/path_watcher.h"

#include <memory>
#include <mutex>
#include <utility>

#include "notices/system_watches.h"

namespace engine {

namespace {

// The watcher whose notices this thread has read for the call it is making.
thread_local const PathWatcher* watcherReadThisCall = nullptr;

}  // namespace

PathWatch::PathWatch(PathWatch&& other) noexcept
    : watcher_(std::exchange(other.watcher_, nullptr)),
      id_(std::exchange(other.id_, 0)),
      lastingFailure_(other.lastingFailure_) {}

PathWatch& PathWatch::operator=(PathWatch&& other) noexcept {
  if (this != &other) {
    release();
    watcher_ = std::exchange(other.watcher_, nullptr);
    id_ = std::exchange(other.id_, 0);
    lastingFailure_ = other.lastingFailure_;
  }
  return *this;
}

PathWatch::~PathWatch() {
  release();
}

bool PathWatch::intact() const {
  return watcher_ != nullptr && watcher_->intact(id_);
}

bool PathWatch::opened() const {
  return watcher_ != nullptr && watcher_->opened(id_);
}

PathWatch PathWatch::failed(bool lasting) {
  PathWatch watch;
  watch.lastingFailure_ = lasting;
  return watch;
}

// Clearing both fields makes a second release do nothing, as when the destructor follows a move.
void PathWatch::release() {
  if (watcher_ != nullptr) watcher_->release(id_);
  watcher_ = nullptr;
  id_ = 0;
}

PathWatcher::PathWatcher(SystemFile notices, FileSystemFilter trusted)
    : watches_(std::make_unique<Watches>(std::move(notices), trusted)) {}

PathWatcher::~PathWatcher() = default;

// Takes no lock here: the Windows Watches::watch locks the mutex itself, and a std::mutex must not
// be locked twice by one thread.
PathWatch PathWatcher::watch(const std::string& path, WatchedFor what) {
  return watches_->watch(this, path, what);
}

bool PathWatcher::intact(std::uint64_t path) {
  std::lock_guard lock(watches_->mutex);
  if (watcherReadThisCall != this) watches_->readNotices();
  return watches_->intact(path);
}

bool PathWatcher::opened(std::uint64_t path) {
  std::lock_guard lock(watches_->mutex);
  if (watcherReadThisCall != this) watches_->readNotices();
  const auto found = watches_->paths.find(path);
  return found != watches_->paths.end() && found->second.opened;
}

std::optional<std::uint64_t> PathWatcher::mountChanges() {
  std::lock_guard lock(watches_->mutex);
  if (watcherReadThisCall != this) watches_->readNotices();
  return watches_->mountChanges();
}

void PathWatcher::release(std::uint64_t path) {
  std::lock_guard lock(watches_->mutex);
  watches_->release(path);
}

PathWatcher::CallScope::CallScope(PathWatcher& watcher) : previous_(watcherReadThisCall) {
  {
    std::lock_guard lock(watcher.watches_->mutex);
    watcher.watches_->readNotices();
  }
  // Marks the notices as read for this thread alone; changes queued later in the scope go unseen
  // until some other read.
  watcherReadThisCall = &watcher;
}

// Restoring the previous watcher lets scopes nest: in a scope for B inside one for A, questions to
// A read again.
PathWatcher::CallScope::~CallScope() {
  watcherReadThisCall = previous_;
}

}  // namespace engine
