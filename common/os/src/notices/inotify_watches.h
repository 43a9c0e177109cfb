#pragma once
// The inotify side of a PathWatcher: the kernel's watches of the paths, and what their notices
// have told.

#include <unistd.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "drives/mount_table.h"
#include "os/notices/path_watcher.h"

namespace engine {

struct PathWatcher::Watches {
  // One watch of the kernel seen by one watched path: the file itself (empty `name`) or a folder
  // above it, where only the entry `name` matters.
  struct Listener {
    std::string name;
    std::uint32_t mask;
  };
  // A kernel's watch's listeners by the path that they watch for, so that releasing one path
  // costs the same however many others share the watch (every path shares the root's). One path
  // may meet the same folder twice (a bind mount of a folder below itself).
  using Listeners = std::unordered_multimap<std::uint64_t, Listener>;
  struct WatchedPath {
    bool intact = true;
    bool opened = false;  // broken by an open of its file
    std::vector<int> watches;
  };

  Watches(SystemFile queue, FileSystemFilter filter);

  PathWatch watch(PathWatcher* owner, const std::string& path, WatchedFor what);
  void release(std::uint64_t path);
  // Adds the kernel's watch of `target` for the path: a folder on it, where the entry `name`
  // matters, or the file itself for an empty `name`. false when that cannot be done exactly, with
  // `missing` set where nothing is at `target` yet.
  bool watchOne(std::uint64_t path, const std::string& target, const std::string& name,
                std::uint32_t mask, bool& missing);
  // Reads what is queued, and the mount table's signal, which breaks every watch.
  void readNotices();
  void drainNotices();
  void dispatch(int watch, std::uint32_t mask, std::string_view name);
  void breakAll();
  bool intact(std::uint64_t path) const {
    const auto found = paths.find(path);
    return found != paths.end() && found->second.intact;
  }
  std::optional<std::uint64_t> mountChanges() const;
  // Makes the epoll set of the notices and the mount table; not valid where either is missing.
  void openSources();
  // In a child made by fork, which shares the parent's inotify instance, mount table and epoll
  // set (a read by either takes notices meant for the other): opens its own, and breaks every
  // watch made before the fork, for its owner to check its path again.
  void followFork();

  SystemFile notices;
  drives::MountTableFile mounts;
  // The notices and the mount table's signal in one epoll set, so that the look that every call
  // makes is one system call that does not ask each of them again. Without it no path is watched.
  SystemFile sources;
  const FileSystemFilter trusted;
  std::mutex mutex;
  pid_t process = ::getpid();  // that made `notices`
  // Of the forks counted (see inotify_watches.cpp) when `process` was last compared; none before
  // the first comparison, which a fork before the counting began may need.
  std::optional<std::uint64_t> forksSeen;
  std::uint64_t nextPath = 1;
  // Mount table signals seen, and reads of the notices that failed (which may have hidden one).
  std::uint64_t mountSignals = 0;
  std::unordered_map<std::uint64_t, WatchedPath> paths;
  std::unordered_map<int, Listeners> listeners;  // by the kernel's watch descriptor
  std::array<char, 8192> buffer{};
};

}  // namespace engine
