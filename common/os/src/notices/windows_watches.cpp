#include "notices/windows_watches.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "drives/text_paths.h"
#include "files/windows_files.h"
#include "os/notices/write_notice.h"

namespace engine {

// A folder's notice counts for the path when it names the entry on the path; a read that completes
// with no notices (the system lost count) or fails breaks the path. Windows tells nothing of opens,
// so no watch is ever broken as opened, and a writer through a mapping goes unseen here as it does
// by a status. Volumes mounted into folders are reparse points, and a path through one is not
// watched; a volume that can be taken out is not watched at all (local_file_systems_windows.cpp).
//
// A file's contents are watched through its folder's notices of sizes and write times only while
// it is new: those tell of every write to every file in the folder, so that each append to a
// cipher file beside the key files would raise a notice that the next call reads. A file last
// written more than two seconds before its watch goes up has its folder read for entries alone,
// as for identity, and each check of the watch looks at the file's own status (its size, write and
// creation times and attributes, one query by path that opens nothing) against its status when
// the watch went up. A file written more recently could be written again within its file system's
// tick and keep its status: its folder's notices tell of that write.

namespace {

// The folder above the file, or above a folder on the path: only what happens to the entry counts.
constexpr DWORD entryNotices = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                               FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SECURITY;
// For the contents of a new file, also every write to any file in its folder.
constexpr DWORD contentsNotices =
    entryNotices | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

// A write within a file system's tick of a time stamp may leave the stamp as it was.
constexpr ULONGLONG racyTicks = 2ULL * 10'000'000;  // 2 s in 100 ns

ULONGLONG ticksOf(const FILETIME& time) {
  return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

bool sameStatus(const WIN32_FILE_ATTRIBUTE_DATA& one, const WIN32_FILE_ATTRIBUTE_DATA& other) {
  return one.dwFileAttributes == other.dwFileAttributes &&
         ticksOf(one.ftCreationTime) == ticksOf(other.ftCreationTime) &&
         ticksOf(one.ftLastWriteTime) == ticksOf(other.ftLastWriteTime) &&
         one.nFileSizeHigh == other.nFileSizeHigh && one.nFileSizeLow == other.nFileSizeLow;
}

// Whether the status is one that a later write may leave as it is: written close to now.
bool racy(const WIN32_FILE_ATTRIBUTE_DATA& status) {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const ULONGLONG written = ticksOf(status.ftLastWriteTime);
  const ULONGLONG current = ticksOf(now);
  return written + racyTicks > current && written < current + racyTicks;
}

bool sameName(const std::wstring& one, const wchar_t* other, std::size_t length) {
  // File names on Windows are compared without regard to case.
  return CompareStringOrdinal(one.data(), static_cast<int>(one.size()), other,
                              static_cast<int>(length), TRUE) == CSTR_EQUAL;
}

}  // namespace

PathWatch PathWatcher::Watches::watch(PathWatcher* owner, const std::string& text,
                                      WatchedFor what) {
  if (!port.valid()) return PathWatch::failed(true);
  // The engine's paths are the system's 8-bit text (see paths/native_paths.h). A relative path
  // could be moved by the working folder without notice; ".." depends on what is before it.
  const std::filesystem::path path = drives::pathOfSystemText(text);
  if (!path.has_root_name() || !path.has_root_directory()) return PathWatch::failed(true);
  std::vector<std::wstring> names;
  for (const std::filesystem::path& part : path.relative_path()) {
    if (part == "..") return PathWatch::failed(true);
    if (!part.empty() && part != ".") names.push_back(part.native());
  }
  const std::optional<FileSystemKind> kind = fileSystemKindAt(text.c_str());
  if (names.empty() || !kind || !trusted(*kind)) return PathWatch::failed(true);

  WIN32_FILE_ATTRIBUTE_DATA before{};
  const bool byStatus = what == WatchedFor::contents &&
                        GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &before) &&
                        !racy(before);

  std::lock_guard lock(mutex);
  // Notices about changes before the watch went up are its owner's look's business, not its.
  readNotices();
  const std::uint64_t id = nextPath++;
  paths.emplace(id, WatchedPath{});
  // From the root down, each folder watched before the entry in it is looked at.
  std::filesystem::path folder = path.root_path();
  bool missing = false;
  bool armed = true;
  for (std::size_t level = 0; armed && level < names.size(); ++level) {
    const bool file = level + 1 == names.size();
    const DWORD notices =
        file && what == WatchedFor::contents && !byStatus ? contentsNotices : entryNotices;
    armed = watchFolder(id, folder, names[level], notices, missing);
    folder /= names[level];
    if (armed) {
      // Never through a link or a mounted volume, whose target could change with no notice here.
      const DWORD attributes = GetFileAttributesW(folder.c_str());
      if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        armed = false;
      } else {
        armed = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
                (file || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
      }
    }
  }
  if (!armed) {
    release(id);
    return PathWatch::failed(!missing);
  }
  if (byStatus) {
    // Taken again once the folders are watched, so that a file put in its place before is seen by
    // the notices, and a write after by the status.
    WatchedPath& watched = paths.at(id);
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &watched.status) ||
        racy(watched.status)) {
      release(id);
      return PathWatch::failed(false);
    }
    watched.file = path.native();
  }
  return PathWatch(owner, id);
}

bool PathWatcher::Watches::intact(std::uint64_t path) {
  const auto found = paths.find(path);
  if (found == paths.end() || !found->second.intact) return false;
  WatchedPath& watched = found->second;
  if (watched.file.empty()) return true;
  WIN32_FILE_ATTRIBUTE_DATA now{};
  if (!GetFileAttributesExW(watched.file.c_str(), GetFileExInfoStandard, &now) ||
      !sameStatus(now, watched.status)) {
    watched.intact = false;
  }
  return watched.intact;
}

bool PathWatcher::Watches::watchFolder(std::uint64_t path, const std::filesystem::path& folder,
                                       const std::wstring& entry, DWORD notices, bool& missing) {
  auto watched = std::make_unique<Folder>();
  watched->path = path;
  watched->entry = entry;
  watched->notices = notices;
  watched->handle =
      CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, shareEverything, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
  if (watched->handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return false;
  }
  const ULONG_PTR key = nextFolder++;
  if (CreateIoCompletionPort(watched->handle, handleOf(port), key, 0) == nullptr) {
    CloseHandle(watched->handle);
    return false;
  }
  Folder& added = *folders.emplace(key, std::move(watched)).first->second;
  paths.at(path).folders.push_back(key);
  return startReading(added);
}

bool PathWatcher::Watches::startReading(Folder& folder) {
  folder.reading = OVERLAPPED{};
  folder.pending = ReadDirectoryChangesW(folder.handle, folder.buffer.data(),
                                         static_cast<DWORD>(sizeof folder.buffer), FALSE,
                                         folder.notices, nullptr, &folder.reading, nullptr) != 0;
  return folder.pending;
}

void PathWatcher::Watches::close(Folder& folder) {
  if (folder.pending) {
    // The read must be over before its buffer goes; its completion, still queued on the port,
    // carries a key that names no folder any more and is passed over.
    CancelIoEx(folder.handle, &folder.reading);
    DWORD bytes = 0;
    GetOverlappedResult(folder.handle, &folder.reading, &bytes, TRUE);
    folder.pending = false;
  }
  CloseHandle(folder.handle);
  folder.handle = INVALID_HANDLE_VALUE;
}

void PathWatcher::Watches::release(std::uint64_t path) {
  const auto found = paths.find(path);
  if (found == paths.end()) return;
  for (const ULONG_PTR key : found->second.folders) {
    const auto folder = folders.find(key);
    if (folder == folders.end()) continue;
    close(*folder->second);
    folders.erase(folder);
  }
  paths.erase(found);
}

void PathWatcher::Watches::readNotices() {
  if (!port.valid()) return;
  // The system marks a read done in its OVERLAPPED as it queues its completion on the port: a look
  // at those costs no call of the system, where a look at the port is one (a round trip to the
  // server under Wine, the largest part of a call's cost there).
  const bool anyDone = std::any_of(folders.begin(), folders.end(), [](const auto& entry) {
    return entry.second->pending && HasOverlappedIoCompleted(&entry.second->reading);
  });
  if (!anyDone) return;
  for (;;) {
    DWORD bytes = 0;
    ULONG_PTR key = 0;
    OVERLAPPED* done = nullptr;
    const BOOL read = GetQueuedCompletionStatus(handleOf(port), &bytes, &key, &done, 0);
    if (done == nullptr) {
      // Nothing queued; anything else means the port itself failed, and nothing can be trusted.
      if (GetLastError() != WAIT_TIMEOUT) breakAll();
      return;
    }
    const auto found = folders.find(key);
    if (found == folders.end()) continue;  // a read of a folder already let go
    Folder& folder = *found->second;
    folder.pending = false;
    // A failed read, or one with no records because they did not fit, may have missed a change.
    if (!read || bytes == 0) {
      paths.at(folder.path).intact = false;
      continue;
    }
    dispatch(folder, bytes);
    if (paths.at(folder.path).intact && !startReading(folder)) paths.at(folder.path).intact = false;
  }
}

void PathWatcher::Watches::dispatch(Folder& folder, DWORD bytes) {
  const auto* start = reinterpret_cast<const char*>(folder.buffer.data());
  std::size_t offset = 0;
  for (;;) {
    const auto* record = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(start + offset);
    if (offset + sizeof(FILE_NOTIFY_INFORMATION) > bytes) break;
    if (sameName(folder.entry, record->FileName, record->FileNameLength / sizeof(wchar_t))) {
      paths.at(folder.path).intact = false;
      return;
    }
    if (record->NextEntryOffset == 0) break;
    offset += record->NextEntryOffset;
  }
}

void PathWatcher::Watches::breakAll() {
  for (auto& [id, path] : paths) path.intact = false;
}

SystemFile openChangeNotices() {
  HANDLE port = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
  return port != nullptr ? fileOwning(port) : SystemFile();
}

// Nothing to listen to (see write_notice.h).
WriteNotice::WriteNotice(int) {}

WriteNotice::~WriteNotice() = default;

bool WriteNotice::heard() const {
  return false;
}

}  // namespace engine
