#pragma once
// Appending to cipher files, in runs.
//
// A run of a file starts at its first append, or at its first one after endRuns (releasefiles),
// and ends at endRuns or at an append that fails. Within a run the file must stay the one that
// the run began with, at the size that the run left it: an append that finds it gone, replaced by
// another file, or of another size (emptied, cut short, or written by someone else) fails and
// writes nothing, so that no caller reports success over a file that lacks what the run wrote
// before. The one other start of a run is for callers that know only the six entry points and
// never say that they are done: once the calls have stopped for a while (letGo), an empty file
// found at the path starts the run anew, as such a caller empties or creates the file before each
// run.
//
// The descriptor stays open from one append to the next, for up to maxRuns files written in turn;
// letGo closes them all when the calls have stopped for a while (so that a volume can be
// unmounted) and keeps each run's record: path, file identity and size. The next append opens the
// path again and checks what it finds against the record as a held descriptor is checked, and
// takes an empty file in its place as the run's new start.
//
// At each append: the path must still name the run's file with the permissions and owner it was
// opened with, which an intact watch of the path (see os/notices/path_watcher.h) tells at no cost
// and a stat of the path otherwise; a file whose permissions or owner changed is opened afresh, so
// that the append succeeds exactly when a fresh open would. And the file must have the run's
// size, which the descriptor tells. A write that fails or is cut short
// is undone to the run's size before failure is returned: the file always ends at a whole token
// or line break.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "os/files/file_descriptor.h"
#include "os/files/file_status.h"
#include "os/notices/path_watcher.h"

namespace engine {

class CipherFileAppender {
 public:
  static constexpr std::size_t maxRuns = 8;

  // Without a watcher every append checks the path with a stat. The watcher must outlive this.
  explicit CipherFileAppender(PathWatcher* watcher = nullptr) : watcher_(watcher) {}

  // false when the file cannot be opened for appending, is not a regular file, is not as the run
  // left it, or the write fails.
  bool append(const std::string& path, std::string_view text);

  // Ends every run: the next append to any path starts one.
  void endRuns();
  // Closes every descriptor and watch; the runs go on.
  void letGo();

  // How often a path was checked with a stat, and opened: what the watches and the kept
  // descriptors save.
  std::uint64_t pathChecks() const;
  std::uint64_t opens() const;

 private:
  struct Run {
    std::string path;
    FileStatus file;  // as the run left it: identity, size, access
    FileDescriptor descriptor;
    PathWatch watch;
    bool letGo = false;  // let go of since the run's last append
  };

  // The run of `path` moved to the front, or a new run there; nullptr when none can be had.
  Run* runFor(const std::string& path);
  bool startRun(const std::string& path);
  // Whether the run may append now, its descriptor open on its file.
  bool checked(Run& run);
  bool reopen(Run& run);
  bool write(Run& run, std::string_view text);
  void watch(Run& run);
  FileDescriptor openForAppending(const std::string& path, bool create);

  PathWatcher* const watcher_;
  mutable std::mutex mutex_;
  std::vector<Run> runs_;  // most recently used first
  std::uint64_t pathChecks_ = 0;
  std::uint64_t opens_ = 0;
};

}  // namespace engine
