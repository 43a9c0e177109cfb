#pragma once
// Watching paths with the system's change notices, so that a cache can tell at the cost of one
// look at a queue per call that the file a path names has not changed, instead of a stat per
// path. On Linux the notices are inotify's, with the mount table's signal; on Windows those of
// the folders on the path (ReadDirectoryChangesW), and only on fixed disks (see
// windows_watches.cpp for what Windows does not tell).
//
// A watched path has a watch on its file and on every folder above it up to the root; a folder's
// notices count only for the name that lies on the path, and for the folder itself. A path is
// watched only where that is exact: an absolute path without "..", no symbolic link on it, every
// folder and the file on a local file system. Elsewhere the watch is not armed, and its owner
// checks the path with a stat at each call as before.
//
// The watches go up before the owner looks at the file (a stat, a read, an open; a key file's
// reader opens it first, see WatchedFor), so that any change made after that look shows as a
// notice. Notices queued before a watch goes up are read first and do not reach it. A notice that
// may concern a path breaks its watch, and so do lost notices (a queue overflow), a watch that the
// system dropped, and on Linux any mount or unmount (the mount table's signal: a mount over a
// folder or file on the path raises no notice on it); the owner then checks the path with a stat
// and arms a new watch.
//
// Notices are read once per call of an entry point (CallScope); outside one, at each check.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "os/files/system_file.h"
#include "os/notices/local_file_systems.h"

namespace engine {

enum class WatchedFor {
  // Any change to the file, and any open of it (a writer through a shared mapping opens the file
  // and then changes it with no other notice): a key file. Its reader opens it before the watch
  // goes up.
  contents,
  identity,  // only what changes which file the path names: the cipher file, that we write to
};

class PathWatcher;

// The watch of one path, removed when it is destroyed. It must not outlive its watcher.
class PathWatch {
 public:
  PathWatch() = default;
  PathWatch(const PathWatch&) = delete;
  PathWatch& operator=(const PathWatch&) = delete;
  PathWatch(PathWatch&& other) noexcept;
  PathWatch& operator=(PathWatch&& other) noexcept;
  ~PathWatch();

  // Armed, and nothing has happened since that could have changed what the path names.
  bool intact() const;
  // false when the path could not be watched for a lasting reason (a symbolic link on it, a
  // file system that is not local, no notices, no mount table or no watches left): such a path is
  // worth another try only when its file is read or opened afresh. true for an unarmed, broken or
  // missing one.
  bool worthArming() const { return !lastingFailure_; }
  // Broken by an open of the watched file (WatchedFor::contents): whoever opened it may keep it
  // mapped for writing, and change it again later with no notice at all.
  bool opened() const;

 private:
  friend class PathWatcher;
  PathWatch(PathWatcher* watcher, std::uint64_t id) : watcher_(watcher), id_(id) {}
  static PathWatch failed(bool lasting);
  void release();

  PathWatcher* watcher_ = nullptr;
  std::uint64_t id_ = 0;
  bool lastingFailure_ = false;
};

class PathWatcher {
 public:
  using FileSystemFilter = bool (*)(FileSystemKind);

  // `notices` is the system's queue of change notices (openChangeNotices), or none at all, and
  // then no path is ever watched. `trusted` tells the file systems on which notices are exact.
  explicit PathWatcher(SystemFile notices, FileSystemFilter trusted = isLocalFileSystem);
  PathWatcher(const PathWatcher&) = delete;
  PathWatcher& operator=(const PathWatcher&) = delete;
  ~PathWatcher();

  PathWatch watch(const std::string& path, WatchedFor what);

  // How many times the mounts may have changed since the watcher began, read with the notices as
  // a watch's check reads them: a value that stays the same says that no mount or unmount has
  // moved what any path names. nullopt where the watcher cannot tell (no notices, no mount table,
  // or a system that gives no such signal), and a caller must assume that they changed.
  std::optional<std::uint64_t> mountChanges();

  // For the length of a call: the notices are read once as it starts, and the checks within it
  // read no more. A change made during the call is seen at the next one.
  class CallScope {
   public:
    explicit CallScope(PathWatcher& watcher);
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
    ~CallScope();

   private:
    const PathWatcher* previous_;
  };

 private:
  friend class PathWatch;

  bool intact(std::uint64_t path);
  bool opened(std::uint64_t path);
  void release(std::uint64_t path);

  // The system's side: its watches of the paths, and what their notices have told.
  struct Watches;
  const std::unique_ptr<Watches> watches_;
};

// The system's queue of change notices for a PathWatcher; not valid where the system has none to
// give.
SystemFile openChangeNotices();

}  // namespace engine
