#pragma once
// Parsed key files, kept by file identity and checked again at every use.
//
// Where the path can be watched (see os/notices/path_watcher.h), an entry is used as it is while
// its watch is intact: the watch went up before the file was read, so any change since shows as a
// notice. Otherwise, and once a notice broke the watch, a stat of the path decides, and a new watch
// goes up before it: the entry is used while the stat still shows the same device, inode, size,
// modification time and change time as when it was read. File times are coarse, and on the FAT
// volumes that removable drives often carry they step by two seconds, so a file changed within
// racyInterval before it was read may change again without its times moving: without a watch such
// an entry is read afresh at each use until its file's times are clearly apart from the reading
// (the rule that git uses for racily clean index entries); a time far in the future is clearly
// apart too, since the next write moves it. A re-read that finds the same text keeps the parsed
// numbers, so that the token tables built on them stay valid.
//
// A key file rewritten through a shared mapping changes with no notice of its own. Its watch
// notices the open that such a writer makes first (see os/notices/path_watcher.h); a file opened by
// anyone while watched is checked by a stat at every use from then on, and the stat sees the
// modification time that writes through a mapping set, under the racy rule above. What no check
// short of reading the file sees: a writer that had the file mapped before the cache first read
// it, on a file system that gives such writes no new time (tmpfs, for a page written again through
// a mapping that is still writable). Mounts over the path break its watch through the mount
// table's signal.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "keyfiles/key_number_parser.h"
#include "os/files/file_status.h"
#include "os/notices/path_watcher.h"

namespace engine {

inline constexpr std::chrono::nanoseconds racyInterval = std::chrono::seconds(2);

class KeyFileCache {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // Without a watcher every use checks the path with a stat. The watcher must outlive the cache.
  explicit KeyFileCache(std::size_t capacity, Clock clock = std::chrono::system_clock::now,
                        PathWatcher* watcher = nullptr);

  // The numbers of the key file at `path`, or nullptr when it cannot be read or is malformed, with
  // why in `whyNot` where given (see keyfiles/key_file_reader.h). The numbers stay the same object
  // for as long as the file keeps its text.
  std::shared_ptr<const KeyNumbers> load(const std::string& path, std::string* whyNot = nullptr);

  // Removes every watch; the entries are checked by a stat at their next use, and watched again.
  void letGo();

 private:
  struct Identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since the epoch
    std::int64_t changed = 0;
    friend bool operator==(const Identity&, const Identity&) = default;
  };
  struct Entry {
    std::string path;
    Identity identity;
    bool racy = true;
    // Opened by someone while it was watched: checked by a stat at every use until the cache lets
    // go, since whoever opened it may hold it mapped for writing.
    bool checkedAtEveryUse = false;
    std::string text;
    std::shared_ptr<const KeyNumbers> numbers;
    PathWatch watch;
  };

  static Identity identityOf(const FileStatus& status);
  static bool isRacy(const Identity& identity, std::chrono::system_clock::time_point readAt);
  void watchFront();
  // Checks the most recently used entry against its file, reading it again where needed.
  std::shared_ptr<const KeyNumbers> checkFront(const std::string& name, bool known,
                                               std::string* whyNot);
  // Reads the file of the most recently used entry again; drops the entry when that fails.
  std::shared_ptr<const KeyNumbers> rereadFront(const std::string& path, bool watchable,
                                                std::string* whyNot);

  const std::size_t capacity_;
  const Clock clock_;
  PathWatcher* const watcher_;
  mutable std::mutex mutex_;
  // Most recently used first; each entry stays where it is in memory as the order changes.
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace engine
