#include "cipherfile/cipher_file_appender.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "os/files/file_access.h"
#include "os/files/write_all.h"

namespace engine {

bool CipherFileAppender::append(const std::string& path, std::string_view text) {
  std::lock_guard lock(mutex_);
  Run* run = runFor(path);
  if (run == nullptr) return false;
  if (!write(*run, text)) {
    runs_.erase(runs_.begin());
    return false;
  }
  return true;
}

CipherFileAppender::Run* CipherFileAppender::runFor(const std::string& path) {
  const auto found =
      std::find_if(runs_.begin(), runs_.end(), [&](const Run& run) { return run.path == path; });
  if (found == runs_.end()) return startRun(path) ? &runs_.front() : nullptr;
  std::rotate(runs_.begin(), found, found + 1);
  if (checked(runs_.front())) return &runs_.front();
  runs_.erase(runs_.begin());
  return nullptr;
}

bool CipherFileAppender::startRun(const std::string& path) {
  if (runs_.size() == maxRuns) runs_.pop_back();
  runs_.insert(runs_.begin(), Run{path, {}, {}, {}, false});
  Run& run = runs_.front();
  watch(run);
  run.descriptor = openForAppending(path, true);
  const std::optional<FileStatus> status =
      run.descriptor.valid() ? statusOf(run.descriptor.get(), Times::skipped) : std::nullopt;
  if (!status || !status->regular()) {
    runs_.erase(runs_.begin());
    return false;
  }
  run.file = *status;
  return true;
}

bool CipherFileAppender::checked(Run& run) {
  if (!run.descriptor.valid()) return reopen(run);
  if (run.watch.intact()) {
    // The path still names the run's file, with its permissions: only its size is left to see.
    const std::optional<std::int64_t> size = sizeOf(run.descriptor.get());
    return size && *size == run.file.size;
  }
  // The watch goes up again before the stat that it guards. A path that cannot be watched for a
  // lasting reason is tried again only when the run starts.
  if (run.watch.worthArming()) watch(run);
  ++pathChecks_;
  const std::optional<FileStatus> atPath = statusAt(run.path.c_str(), Times::skipped);
  if (!atPath || !atPath->sameFileAs(run.file) || atPath->size != run.file.size) return false;
  if (!atPath->sameAccessAs(run.file)) {
    // Whether the file may still be written is for a fresh open to decide.
    run.descriptor.reset();
    return reopen(run);
  }
  return true;
}

bool CipherFileAppender::reopen(Run& run) {
  if (run.watch.worthArming()) watch(run);
  FileDescriptor descriptor = openForAppending(run.path, false);
  const std::optional<FileStatus> status =
      descriptor.valid() ? statusOf(descriptor.get(), Times::skipped) : std::nullopt;
  if (!status || !status->regular()) return false;
  const bool asTheRunLeftIt = status->sameFileAs(run.file) && status->size == run.file.size;
  // Once the calls have stopped for a while, an empty file at the path is the next run's.
  const bool startsAnew = run.letGo && status->size == 0;
  if (!asTheRunLeftIt && !startsAnew) return false;
  run.descriptor = std::move(descriptor);
  run.file = *status;
  run.letGo = false;
  return true;
}

bool CipherFileAppender::write(Run& run, std::string_view text) {
  if (writeAll(run.descriptor.get(), text)) {
    run.file.size += static_cast<std::int64_t>(text.size());
    return true;
  }
  cutBack(run.descriptor.get(), run.file.size);
  return false;
}

void CipherFileAppender::watch(Run& run) {
  if (watcher_ != nullptr) run.watch = watcher_->watch(run.path, WatchedFor::identity);
}

FileDescriptor CipherFileAppender::openForAppending(const std::string& path, bool create) {
  ++opens_;
  // Non-blocking, so that a path naming a FIFO is refused instead of waiting for a reader.
  return engine::openForAppending(path, create);
}

void CipherFileAppender::endRuns() {
  std::lock_guard lock(mutex_);
  runs_.clear();
}

void CipherFileAppender::letGo() {
  std::lock_guard lock(mutex_);
  for (Run& run : runs_) {
    run.descriptor.reset();
    run.watch = PathWatch();
    run.letGo = true;
  }
}

std::uint64_t CipherFileAppender::pathChecks() const {
  std::lock_guard lock(mutex_);
  return pathChecks_;
}

std::uint64_t CipherFileAppender::opens() const {
  std::lock_guard lock(mutex_);
  return opens_;
}

}  // namespace engine
