#include "keyfiles/key_file_cache.h"

#include <algorithm>
#include <utility>

#include "drives/text_paths.h"
#include "keyfiles/key_file_reader.h"
#include "os/errors/system_error_text.h"

namespace engine {

KeyFileCache::KeyFileCache(std::size_t capacity, Clock clock, PathWatcher* watcher)
    : capacity_(std::max<std::size_t>(capacity, 1)), clock_(std::move(clock)), watcher_(watcher) {}

KeyFileCache::Identity KeyFileCache::identityOf(const FileStatus& status) {
  return {status.device, status.inode, status.size, status.modified, status.changed};
}

std::shared_ptr<const KeyNumbers> KeyFileCache::load(const std::string& name, std::string* whyNot) {
  std::lock_guard lock(mutex_);
  auto found = std::find_if(entries_.begin(), entries_.end(),
                            [&](const auto& entry) { return entry->path == name; });
  if (found != entries_.end()) std::rotate(entries_.begin(), found, found + 1);
  const bool known = found != entries_.end();
  if (known && entries_.front()->watch.intact()) return entries_.front()->numbers;

  if (!known) {
    if (entries_.size() == capacity_) entries_.pop_back();
    entries_.insert(entries_.begin(),
                    std::make_unique<Entry>(Entry{name, {}, true, false, {}, nullptr, {}}));
  }
  try {
    return checkFront(name, known, whyNot);
  } catch (...) {
    // A check cut short (memory ran out) may have armed a watch over numbers that are not the
    // file's: the entry goes, and the next use reads the file afresh.
    entries_.erase(entries_.begin());
    throw;
  }
}

std::shared_ptr<const KeyNumbers> KeyFileCache::checkFront(const std::string& name, bool known,
                                                           std::string* whyNot) {
  Entry& entry = *entries_.front();
  if (entry.watch.opened()) {
    entry.checkedAtEveryUse = true;
    entry.watch = PathWatch();
  }
  // A path that cannot be watched for a lasting reason is tried again only when its file is read
  // afresh.
  const bool watchable = entry.watch.worthArming() && !entry.checkedAtEveryUse;
  if (known) {
    // The watch goes up before the stat that it guards.
    if (watchable) watchFront();
    const std::optional<FileStatus> status = statusAt(name.c_str(), Times::read);
    if (!status) {
      if (whyNot != nullptr) *whyNot = "cannot be read: " + systemErrorText();
      entries_.erase(entries_.begin());
      return nullptr;
    }
    if (!entry.racy && entry.identity == identityOf(*status)) return entry.numbers;
  }
  return rereadFront(name, watchable, whyNot);
}

void KeyFileCache::watchFront() {
  if (watcher_ == nullptr) return;
  Entry& entry = *entries_.front();
  entry.watch = watcher_->watch(entry.path, WatchedFor::contents);
}

std::shared_ptr<const KeyNumbers> KeyFileCache::rereadFront(const std::string& path, bool watchable,
                                                            std::string* whyNot) {
  const auto readAt = clock_();
  // Opened before its watch goes up: a watch notices every open of its file, since a writer
  // through a shared mapping opens it first and then changes it without any other notice, and the
  // cache's own open must not count as one.
  const SystemFile opened = openKeyFile(drives::pathOfSystemText(path));
  if (watchable) watchFront();
  std::optional<KeyFileText> file = readKeyFileText(opened, whyNot);
  Entry& entry = *entries_.front();
  const std::optional<FileStatus> atPath =
      file ? statusAt(path.c_str(), Times::skipped) : std::nullopt;
  if (file && !atPath && whyNot != nullptr) {
    *whyNot = "was removed or renamed while it was read";
  }
  if (!atPath) {
    entries_.erase(entries_.begin());
    return nullptr;
  }
  if (!entry.numbers || file->text != entry.text) {
    std::optional<KeyNumbers> numbers = parseKeyNumbers(file->text, whyNot);
    if (!numbers) {
      entries_.erase(entries_.begin());
      return nullptr;
    }
    entry.numbers = std::make_shared<const KeyNumbers>(std::move(*numbers));
    entry.text = std::move(file->text);
  }
  entry.identity = identityOf(file->status);
  entry.racy = isRacy(entry.identity, readAt);
  // The path turned to another file between the open and the watch: what was read stands for this
  // call, and the next one looks again.
  if (atPath->device != file->status.device || atPath->inode != file->status.inode) {
    entry.watch = PathWatch();
    entry.racy = true;
  }
  return entry.numbers;
}

bool KeyFileCache::isRacy(const Identity& identity, std::chrono::system_clock::time_point readAt) {
  const std::int64_t readTime =
      std::chrono::duration_cast<std::chrono::nanoseconds>(readAt.time_since_epoch()).count();
  // Both times: the modification time can be set to anything, the change time cannot. Only a time
  // close to the reading can be what a later write leaves unchanged; a time far in the future (a
  // file copied from a machine with a fast clock, or touched on purpose) is not, and a write
  // moves it.
  auto near = [&](std::int64_t time) {
    return time > readTime - racyInterval.count() && time < readTime + racyInterval.count();
  };
  return near(identity.modified) || near(identity.changed);
}

void KeyFileCache::letGo() {
  std::lock_guard lock(mutex_);
  for (const auto& entry : entries_) {
    entry->watch = PathWatch();
    entry->checkedAtEveryUse = false;
  }
}

}  // namespace engine
