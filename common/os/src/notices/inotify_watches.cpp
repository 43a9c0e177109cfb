#include "notices/inotify_watches.h"

#include <limits.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/posix_files.h"
#include "os/notices/write_notice.h"

namespace engine {

namespace {

// IN_OPEN: a writer through a shared mapping opens the file and then changes it with no notice.
constexpr std::uint32_t contentsMask =
    IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF | IN_OPEN;
// Our own appends modify the cipher file; only a change of the file itself or of its links counts.
constexpr std::uint32_t identityMask = IN_MOVE_SELF | IN_DELETE_SELF | IN_ATTRIB;
// The entry on the path created, deleted or renamed, or the folder itself moved, deleted or
// changed in its permissions, which decide whether the path can still be followed. No IN_MODIFY:
// a folder would report every write to every file in it.
constexpr std::uint32_t folderEntryMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr std::uint32_t folderSelfMask = IN_MOVE_SELF | IN_DELETE_SELF | IN_ATTRIB;
constexpr std::uint32_t folderMask = folderEntryMask | folderSelfMask;

constexpr std::size_t largestNotice = sizeof(struct inotify_event) + NAME_MAX + 1;

// The two sources of the epoll set.
constexpr std::uint32_t noticesSource = 0;
constexpr std::uint32_t mountsSource = 1;

// The forks made in this process and its ancestors since the first look, counted by the child's
// fork handler; nullopt where the handler could not be registered. A child that a raw clone()
// makes without the C library's fork goes uncounted: such a child runs no handlers of any library
// and starts another program (posix_spawn, vfork).
std::atomic<std::uint64_t> forksCounted{0};

void countFork() {
  forksCounted.fetch_add(1, std::memory_order_relaxed);
}

std::optional<std::uint64_t> forksSoFar() {
  static const bool counted = ::pthread_atfork(nullptr, nullptr, countFork) == 0;
  if (!counted) return std::nullopt;
  return forksCounted.load(std::memory_order_relaxed);
}

// The names after "/", without empty ones and ".": "/home//ann/./e.txt" gives home, ann, e.txt:
// every folder on the way to the file is watched. nullopt for a relative path, which the working
// folder could move without any notice, and for one with "..", whose meaning depends on what the
// folder before it is.
std::optional<std::vector<std::string>> componentsOfAbsolutePath(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  std::vector<std::string> names;
  std::size_t begin = 0;
  while (begin < path.size()) {
    std::size_t end = path.find('/', begin);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view name = path.substr(begin, end - begin);
    if (name == "..") return std::nullopt;
    if (!name.empty() && name != ".") names.emplace_back(name);
    begin = end + 1;
  }
  return names;
}

}  // namespace

PathWatcher::Watches::Watches(SystemFile queue, FileSystemFilter filter)
    : notices(std::move(queue)), trusted(filter) {
  openSources();
}

void PathWatcher::Watches::openSources() {
  sources = SystemFile();
  if (!notices.valid() || !mounts.opened()) return;
  SystemFile set = fileOwning(::epoll_create1(EPOLL_CLOEXEC));
  if (!set.valid()) return;
  // epoll's event bits are poll's: the mount table marks its changes as poll() reports them.
  struct epoll_event queued {};
  queued.events = EPOLLIN;
  queued.data.u32 = noticesSource;
  struct epoll_event mounted {};
  mounted.events = static_cast<std::uint32_t>(drives::MountTableFile::changeEvents());
  mounted.data.u32 = mountsSource;
  if (::epoll_ctl(descriptorOf(set), EPOLL_CTL_ADD, descriptorOf(notices), &queued) == 0 &&
      ::epoll_ctl(descriptorOf(set), EPOLL_CTL_ADD, static_cast<int>(mounts.native()), &mounted) ==
          0) {
    sources = std::move(set);
  }
}

PathWatch PathWatcher::Watches::watch(PathWatcher* owner, const std::string& path,
                                      WatchedFor what) {
  const std::optional<std::vector<std::string>> names = componentsOfAbsolutePath(path);
  if (!names) return PathWatch::failed(true);

  std::lock_guard lock(mutex);
  followFork();
  // Without the mount table's signal a mount could change what a watched path names unseen.
  if (!sources.valid()) return PathWatch::failed(true);
  // The queue is emptied first: a notice queued before this watch went up is about a change that
  // its owner's look, made after it, sees anyway, and must not break it.
  readNotices();
  const std::uint64_t id = nextPath++;
  paths.emplace(id, WatchedPath{});
  // From "/" down, so that each folder is watched before the next name in it is looked up: a
  // change to the path after its part was watched always shows as a notice.
  std::string target = "/";
  bool missing = false;
  bool armed = true;
  for (std::size_t level = 0; armed && level < names->size(); ++level) {
    armed = watchOne(id, target, (*names)[level], folderMask, missing);
    if (target.size() > 1) target += '/';
    target += (*names)[level];
  }
  if (armed) {
    armed = watchOne(id, target, {}, what == WatchedFor::contents ? contentsMask : identityMask,
                     missing);
  }
  if (!armed) {
    release(id);
    return PathWatch::failed(!missing);
  }
  return PathWatch(owner, id);
}

bool PathWatcher::Watches::watchOne(std::uint64_t path, const std::string& target,
                                    const std::string& name, std::uint32_t mask, bool& missing) {
  const bool folder = !name.empty();
  // Never through a symbolic link: its target could change with no notice on this path.
  const std::uint32_t flags = IN_MASK_ADD | IN_DONT_FOLLOW | (folder ? IN_ONLYDIR : 0u);
  const int watch = ::inotify_add_watch(descriptorOf(notices), target.c_str(), mask | flags);
  if (watch < 0) {
    missing = errno == ENOENT;
    return false;
  }
  std::vector<int>& watches = paths.at(path).watches;
  // Met twice on one path (a bind mount below itself), one kernel's watch is kept once.
  if (std::find(watches.begin(), watches.end(), watch) == watches.end()) watches.push_back(watch);
  listeners[watch].emplace(path, Listener{name, mask});
  if (!folder) {
    // A folder that is a symbolic link was refused above by IN_ONLYDIR; a file that is one would
    // be watched itself rather than the file it leads to.
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0) {
      missing = errno == ENOENT;
      return false;
    }
    if (S_ISLNK(status.st_mode)) return false;
  }
  const std::optional<FileSystemKind> kind = fileSystemKindAt(target.c_str());
  if (!kind) {
    missing = errno == ENOENT;
    return false;
  }
  return trusted(*kind);
}

void PathWatcher::Watches::release(std::uint64_t path) {
  const auto found = paths.find(path);
  if (found == paths.end()) return;
  for (const int watch : found->second.watches) {
    const auto listening = listeners.find(watch);
    if (listening == listeners.end()) continue;  // dropped by the kernel, or already done
    const std::size_t removed = listening->second.erase(path);
    if (removed > 0 && listening->second.empty()) {
      ::inotify_rm_watch(descriptorOf(notices), watch);
      listeners.erase(listening);
    }
  }
  paths.erase(found);
}

void PathWatcher::Watches::readNotices() {
  followFork();
  if (!sources.valid()) return;
  // One look tells both whether notices are queued and whether the mount table changed.
  std::array<struct epoll_event, 2> ready{};
  int count = 0;
  do {
    count = ::epoll_wait(descriptorOf(sources), ready.data(), static_cast<int>(ready.size()), 0);
  } while (count < 0 && errno == EINTR);
  if (count < 0) {
    breakAll();  // notices that cannot be read cannot be trusted
    ++mountSignals;
    return;
  }
  bool queued = false;
  for (const struct epoll_event& source :
       std::span(ready.data(), static_cast<std::size_t>(count))) {
    if (source.data.u32 == mountsSource) {
      if (drives::MountTableFile::changedIn(static_cast<short>(source.events))) {
        breakAll();
        ++mountSignals;
      }
    } else if ((source.events & (EPOLLERR | EPOLLHUP)) != 0) {
      breakAll();
    } else {
      queued = (source.events & EPOLLIN) != 0;
    }
  }
  if (queued) drainNotices();
}

void PathWatcher::Watches::drainNotices() {
  for (;;) {
    const ssize_t got = ::read(descriptorOf(notices), buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN) breakAll();
      return;
    }
    const auto size = static_cast<std::size_t>(got);
    std::size_t offset = 0;
    while (offset + sizeof(struct inotify_event) <= size) {
      struct inotify_event notice {};
      std::memcpy(&notice, buffer.data() + offset, sizeof notice);
      const char* name = buffer.data() + offset + sizeof notice;
      const std::string_view nameOnPath(name, ::strnlen(name, notice.len));
      if ((notice.mask & IN_Q_OVERFLOW) != 0) {
        breakAll();
      } else {
        dispatch(notice.wd, notice.mask, nameOnPath);
      }
      offset += sizeof notice + notice.len;
    }
    // A read stops at the first notice that does not fit: room for the largest one left over
    // means the queue was empty.
    if (size + largestNotice <= buffer.size()) return;
  }
}

void PathWatcher::Watches::dispatch(int watch, std::uint32_t mask, std::string_view name) {
  const auto found = listeners.find(watch);
  if (found == listeners.end()) return;
  const bool dropped = (mask & (IN_IGNORED | IN_UNMOUNT)) != 0;
  for (const auto& [path, listener] : found->second) {
    bool concerns = dropped;
    if (!concerns && listener.name.empty()) {
      concerns = name.empty() && (mask & listener.mask) != 0;
    } else if (!concerns) {
      concerns = name.empty() ? (mask & folderSelfMask) != 0
                              : name == listener.name && (mask & folderEntryMask) != 0;
    }
    if (concerns) {
      WatchedPath& watched = paths.at(path);
      watched.intact = false;
      watched.opened = watched.opened || (listener.name.empty() && (mask & IN_OPEN) != 0);
    }
  }
  // The kernel has removed this watch: there is nothing left to remove later.
  if ((mask & IN_IGNORED) != 0) listeners.erase(found);
}

void PathWatcher::Watches::breakAll() {
  for (auto& [id, path] : paths) path.intact = false;
}

std::optional<std::uint64_t> PathWatcher::Watches::mountChanges() const {
  if (!sources.valid()) return std::nullopt;
  return mountSignals;
}

void PathWatcher::Watches::followFork() {
  // A look at a number where a fork handler counts the forks; a system call where it could not
  // be registered.
  const std::optional<std::uint64_t> forks = forksSoFar();
  if (forks && forks == forksSeen) return;
  forksSeen = forks;
  const pid_t now = ::getpid();
  if (now == process) return;
  process = now;
  // The parent's kernel watches stay the parent's: closing the shared instance, mount table and
  // epoll set here leaves them.
  notices = openChangeNotices();
  mounts.reopenAfterFork();
  openSources();
  // The mount table may have changed unseen: paths mapped through it are mapped again.
  ++mountSignals;
  listeners.clear();
  for (auto& [id, path] : paths) {
    path.intact = false;
    path.watches.clear();
  }
}

SystemFile openChangeNotices() {
  return fileOwning(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
}

WriteNotice::WriteNotice(int descriptor) {
  const int notices = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (notices < 0) return;
  // The descriptor's link names the open file itself, whatever its path names now.
  const std::string openFile = "/proc/self/fd/" + std::to_string(descriptor);
  if (inotify_add_watch(notices, openFile.c_str(), IN_MODIFY) < 0) {
    close(notices);
    return;
  }
  notices_ = notices;
}

WriteNotice::~WriteNotice() {
  if (notices_ >= 0) close(static_cast<int>(notices_));
}

bool WriteNotice::heard() const {
  if (notices_ < 0) return false;
  // Only writes were asked for; anything else the kernel says (its queue overflowed, the watch was
  // taken away) means that writes may have gone unheard.
  alignas(inotify_event) char notice[largestNotice];
  return read(static_cast<int>(notices_), notice, sizeof notice) > 0;
}

}  // namespace engine
