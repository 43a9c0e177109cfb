/*
 * Appends text to cipher files in runs, refusing as soon as a file is no longer as its run left
 * it. An append finds its run by the caller's spelling of the path, starts or rechecks it, matches
 * its key, then writes. Rechecking begins with the cheapest test that can settle the matter and
 * falls back to opening the path again. Every test compares against the file status kept in the
 * run, whose size moves on only after a complete write or when an emptied file begins a new run.
 */
#include "cipherfile/cipher_file_appender.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "failures/failure_description.h"
#include "os/errors/system_error_text.h"
#include "os/files/file_access.h"

namespace engine {

namespace {

// An input whose status cannot be had counts as no match.
bool isOneOf(const FileStatus& file, std::span<const char* const> inputs) {
  for (const char* input : inputs) {
    const std::optional<FileStatus> status = statusAt(input, Times::skipped);
    if (status && status->sameFileAs(file)) return true;
  }
  return false;
}

}  // namespace

// The first comparison settles numbers that are both absent or shared; otherwise the values
// decide, so a key read again into new objects still matches.
bool RunKey::sameNumbersAs(const RunKey& other) const {
  return (e == other.e || (e && other.e && *e == *other.e)) &&
         (n == other.n || (n && other.n && *n == *other.n));
}

// A run enters the map only once its start has succeeded, so a refused first append leaves no
// record behind. A null key, for text that is no token, fits every run.
bool CipherFileAppender::append(std::string_view name, const std::string& path,
                                std::string_view text, Hold hold,
                                std::span<const char* const> inputs, const RunKey* key) {
  name_ = name;
  auto found = runs_.find(name);
  if (found == runs_.end()) {
    // Must come before the start, which reads the flag that dropping a run sets.
    makeRoomForRun();
    Run run;
    if (!start(run, name, path, inputs)) return false;
    found = runs_.emplace(std::string(name), std::move(run)).first;
  } else if (!ready(found->second, path, inputs)) {
    return false;
  }
  Run& run = found->second;
  run.lastAppend = ++appends_;
  if (!takesKey(run, key)) return false;
  const bool written = write(run, text);
  // After a failed write the next append has to reopen the file, and so compares its real size
  // with the recorded one.
  if (!written || hold == Hold::closeAfter) run.opened.reset();
  return written;
}

bool CipherFileAppender::start(Run& run, std::string_view name, const std::string& path,
                               std::span<const char* const> inputs) {
  watch(run, path);
  makeRoomForOpenFile();
  run.opened = openForAppending(path.c_str(), true);
  if (!run.opened.valid()) return refuse("cannot be opened for appending: " + systemErrorText());
  const std::optional<FileStatus> status = statusOf(run.opened, Times::skipped);
  if (!status) return refuse("cannot be read: " + systemErrorText());
  if (!status->regular()) return refuse("is not a regular file but a folder, a device or a pipe");
  if (isOneOf(*status, inputs)) {
    return refuse("is the e file or the n file of the token: appending to it would damage the key");
  }
  // Perhaps a file of a run let go, that this run would add to.
  if (letGoOfARun_ && status->size != 0) {
    return failWith(false, "The cipher file " + quoted(name) +
                               " is not empty, and a run begins only on an empty file once the "
                               "thread has let go of its oldest runs (it keeps " +
                               std::to_string(keptRuns) + ").");
  }
  // A file that already holds text is accepted here, and its size becomes the baseline: 120 bytes
  // found and 5 appended make 125 the size expected next.
  run.path = path;
  run.file = *status;
  return true;
}

bool CipherFileAppender::ready(Run& run, const std::string& path,
                               std::span<const char* const> inputs) {
  if (!run.opened.valid() || path != run.path) return reopen(run, path, inputs);
  if (!run.watch.intact()) return stillNamed(run) || reopen(run, path, inputs);
  // The path still names the run's file, with its permissions: only its size is left to see.
  const std::optional<std::int64_t> size = sizeOf(run.opened);
  if (size && *size == run.file.size) return true;
  // The inputs are checked again because this call may name other key files than the run's first
  // one did.
  if (size && *size == 0 && !saysWhenRunsEnd_ && !isOneOf(run.file, inputs)) {
    run.file.size = 0;  // emptied in place: the caller's next run
    run.key = RunKey();
    return true;
  }
  if (!size) return refuse("cannot be read: " + systemErrorText());
  // Only the size differs in this copy, so the refusal speaks of the size and not of a replaced
  // file.
  FileStatus found = run.file;
  found.size = *size;
  return refuseChanged(run, found, path);
}

// False is not yet a failure: the caller then reopens the path, and that decides and describes the
// outcome.
bool CipherFileAppender::stillNamed(Run& run) {
  // The watch goes up again before the stat that it guards. A path that cannot be watched for a
  // lasting reason is tried again only when it is opened afresh.
  if (run.watch.worthArming()) watch(run, run.path);
  const std::optional<FileStatus> atPath = statusAt(run.path.c_str(), Times::skipped);
  // A file whose permissions changed is for a fresh open to decide on.
  return atPath && atPath->sameFileAs(run.file) && atPath->size == run.file.size &&
         atPath->sameAccessAs(run.file);
}

bool CipherFileAppender::reopen(Run& run, const std::string& path,
                                std::span<const char* const> inputs) {
  run.opened.reset();
  // A watch of the same path that is still intact guards this open as a new one would, and says
  // that the path has stayed on the run's volume: only the file itself is asked about.
  const bool sameVolume = path == run.path && run.watch.intact();
  if (!sameVolume) watch(run, path);
  makeRoomForOpenFile();
  SystemFile opened = openForAppending(path.c_str(), false);
  // Both are taken at once, before later system calls can replace the error.
  const bool missing = !opened.valid() && systemErrorIsNoSuchFile();
  const std::string openFailure = opened.valid() ? std::string() : systemErrorText();
  std::optional<FileStatus> status;
  if (opened.valid() && sameVolume) {
    status = statusOnKnownVolume(opened, Times::skipped);
    // A device left at 0 is filled in from the run, since the intact watch vouches for the volume;
    // the identity comparison below can then hold.
    if (status && status->device == 0) status->device = run.file.device;
  } else if (opened.valid()) {
    status = statusOf(opened, Times::skipped);
  }
  // For a run left at 240 bytes, the same file at 240 continues it and one at 100 is refused. An
  // empty file, even a different one, begins the next run unless the thread has called endRuns.
  const bool asTheRunLeftIt =
      status && status->sameFileAs(run.file) && status->size == run.file.size;
  const bool nextRun =
      status && status->size == 0 && !saysWhenRunsEnd_ && !isOneOf(*status, inputs);
  // The run's path, status and key stay untouched on refusal, so later appends are measured
  // against the same record and succeed again if the file returns to it.
  if (!status || !status->regular() || (!asTheRunLeftIt && !nextRun)) {
    run.watch = PathWatch();  // perhaps of another path than the run's
    if (!opened.valid()) {
      if (!missing) return refuse("cannot be opened for appending: " + openFailure);
      return refuse(path != run.path
                        ? "is gone within the run: its drive letter now stands for another volume"
                        : "is gone within the run: it was removed or renamed");
    }
    if (!status) return refuse("cannot be read: " + systemErrorText());
    if (!status->regular()) {
      return refuse("is not a regular file but a folder, a device or a pipe");
    }
    return refuseChanged(run, *status, path);
  }
  if (!asTheRunLeftIt) run.key = RunKey();  // the caller's next run
  run.path = path;
  run.file = *status;
  run.opened = std::move(opened);
  return true;
}

// The first key offered is adopted before its token is written, so it binds the run even if that
// write fails.
bool CipherFileAppender::takesKey(Run& run, const RunKey* key) const {
  if (key == nullptr) return true;
  if (!run.key.e) {
    run.key = *key;
    return true;
  }
  if (run.key.sameNumbersAs(*key)) return true;
  return refuse(
      "was begun with another key: the e file or the n file now holds other numbers than at the "
      "run's first token");
}

bool CipherFileAppender::write(Run& run, std::string_view text) {
  if (writeAll(run.opened, text)) {
    run.file.size += static_cast<std::int64_t>(text.size());
    return true;
  }
  // Saved before the cut, which may change the system's error. With 240 bytes recorded and 3 of 5
  // written, the cut aims at 240 again.
  const std::string why = systemErrorText();
  cutBack(run.opened, run.file.size);
  return refuse("cannot be written: " + why);
}

bool CipherFileAppender::refuse(std::string_view why) const {
  describeFailure(fileFailure("cipher file", name_, why));
  return false;
}

// The order matters: sizes are worth comparing only once path and file are known to be the run's.
bool CipherFileAppender::refuseChanged(const Run& run, const FileStatus& found,
                                       const std::string& path) const {
  if (path != run.path) {
    return refuse(
        "names another file than at the run's start: its drive letter now stands for "
        "another volume");
  }
  if (!found.sameFileAs(run.file)) {
    return refuse("names another file than at the run's start: it was replaced, moved or renamed");
  }
  if (found.size == 0) return refuse("was emptied within the run");
  return refuse("was changed within the run: it holds " + std::to_string(found.size) +
                " bytes, not the " + std::to_string(run.file.size) + " that the run left");
}

void CipherFileAppender::watch(Run& run, const std::string& path) {
  run.watch = watcher_ != nullptr ? watcher_->watch(path, WatchedFor::identity) : PathWatch();
}

// The flag outlasts this call, until endRuns, because a forgotten run's file can no longer be
// recognised.
void CipherFileAppender::makeRoomForRun() {
  if (runs_.size() < keptRuns) return;
  const auto oldest = std::min_element(
      runs_.begin(), runs_.end(),
      [](const auto& a, const auto& b) { return a.second.lastAppend < b.second.lastAppend; });
  runs_.erase(oldest);
  letGoOfARun_ = true;
}

// Closes at most one file, enough for the one about to be opened. Its run stays in the map and
// reopens at its next append.
void CipherFileAppender::makeRoomForOpenFile() {
  std::size_t open = 0;
  Run* oldest = nullptr;
  for (auto& [name, run] : runs_) {
    if (!run.opened.valid()) continue;
    ++open;
    if (oldest == nullptr || run.lastAppend < oldest->lastAppend) oldest = &run;
  }
  if (open >= heldOpen && oldest != nullptr) oldest->opened.reset();
}

// With the ends of runs now declared by the caller, a non-empty file may begin a run again, while
// an emptied one no longer does so within a run.
void CipherFileAppender::endRuns() {
  runs_.clear();
  saysWhenRunsEnd_ = true;
  letGoOfARun_ = false;
}

}  // namespace engine
