#pragma once
// Appending to cipher files, in runs, for one caller (the engine keeps one appender per thread).
//
// A run of a file begins at the first append under its name, and the appender keeps its record
// (the native path, the file's identity and the size the run left it at) for as long as it lives
// or until endRuns. Within a run every append checks that the name still leads to the run's file
// at that size: an append that finds the file gone, replaced by another, of another size (cut
// short, written by someone else), or the name leading somewhere else (a drive letter that now
// stands for another volume) fails and writes nothing, and so does every later one while that
// holds, so that no caller reports success over a file that lacks what the run wrote before. Only
// a run's first append creates a missing file; later ones never do.
//
// The tokens of a run are made with one key: an append whose key holds other numbers than the
// run's first token's (its key file rewritten, or its path now naming another file) fails too.
//
// An emptied file (cut to nothing, or deleted and created empty) is the one change that depends on
// the caller. A caller that says when its runs end (endRuns, which releasefiles makes) has it
// fail like any other. A caller that never has said so begins each run by emptying or creating
// the file, so for it an empty file at the path begins a new run.
//
// What an appender keeps is bounded: the records of at most `keptRuns` runs and at most
// `heldOpen` open files, the least recently appended to let go first. A file let go is opened
// again at its run's next append, under the same checks. A run whose record was let go has
// ended: its path is one the appender has not written yet, except that from then on a run begins
// only on an empty file or where none is (the appender cannot tell its own files from others').
//
// The open file is held from one append to the next only within a line: an append that ends a
// line (Hold::closeAfter) closes it, so that between lines nothing keeps a volume busy (a watch
// does not). While it is held an intact watch of the path (see os/notices/path_watcher.h) tells
// at no cost that the path still names the file with its permissions, and the open file tells
// the size; otherwise a stat of the path does, and a file whose permissions or owner changed is
// opened afresh, so that the append succeeds exactly when a fresh open would. The next line opens
// the path again, under the same watch while it is intact, and checks what it finds against the
// record (the file's own identity and size; the volume is the run's while the watch holds). A write
// that fails or is cut short is undone to the run's size before failure is returned: the file
// always ends at a whole token or line break.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "keyfiles/key_number_parser.h"
#include "os/files/file_status.h"
#include "os/files/system_file.h"
#include "os/notices/path_watcher.h"

namespace engine {

enum class Hold { keepOpen, closeAfter };

// The key that a token was made with: the numbers of its e file and its n file.
struct RunKey {
  std::shared_ptr<const KeyNumbers> e;
  std::shared_ptr<const KeyNumbers> n;

  bool sameNumbersAs(const RunKey& other) const;
};

class CipherFileAppender {
 public:
  // Without a watcher every append within a line checks the path with a stat. The watcher must
  // outlive this.
  explicit CipherFileAppender(PathWatcher* watcher = nullptr) : watcher_(watcher) {}

  static constexpr std::size_t keptRuns = 1024;
  static constexpr std::size_t heldOpen = 64;

  // Appends `text` to the file that the caller calls `name`, whose native path is now `path`.
  // false when the file cannot be opened for appending, is not a regular file, is not as its run
  // left it, or the write fails; and where a run would begin on a file that one of `inputs` (the
  // native paths of the files the text was made from) names, which appending would damage; and
  // where `key`, that of a token, is not the run's. A failure is described (see
  // failures/failure_description.h), naming the file as `name`.
  bool append(std::string_view name, const std::string& path, std::string_view text, Hold hold,
              std::span<const char* const> inputs = {}, const RunKey* key = nullptr);
  bool append(const std::string& path, std::string_view text, Hold hold = Hold::keepOpen) {
    return append(path, path, text, hold);
  }

  // Ends every run and closes what they hold; from now on an emptied file fails a run.
  void endRuns();

 private:
  struct Run {
    std::string path;   // native, as the run last found it
    FileStatus file;    // as the run left it: identity, size, access
    SystemFile opened;  // for appending
    PathWatch watch;
    RunKey key;                    // of its first token; none before it
    std::uint64_t lastAppend = 0;  // in the appender's count of appends
  };

  bool start(Run& run, std::string_view name, const std::string& path,
             std::span<const char* const> inputs);
  // Whether the run may append now, its file open for appending.
  bool ready(Run& run, const std::string& path, std::span<const char* const> inputs);
  bool stillNamed(Run& run);
  bool reopen(Run& run, const std::string& path, std::span<const char* const> inputs);
  bool takesKey(Run& run, const RunKey* key) const;
  bool write(Run& run, std::string_view text);
  void watch(Run& run, const std::string& path);
  // Keeps the number of runs and of open files within their bounds before one more is added.
  void makeRoomForRun();
  void makeRoomForOpenFile();
  // Describes why the cipher file of the current append cannot take it; returns false.
  bool refuse(std::string_view why) const;
  bool refuseChanged(const Run& run, const FileStatus& found, const std::string& path) const;

  // Looked up by the caller's text as it comes, without a copy.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };

  PathWatcher* const watcher_;
  std::unordered_map<std::string, Run, NameHash, std::equal_to<>> runs_;  // by the caller's name
  bool saysWhenRunsEnd_ = false;
  bool letGoOfARun_ = false;  // since the last endRuns
  std::uint64_t appends_ = 0;
  std::string_view name_;  // the caller's name of the file of the current append
};

}  // namespace engine
