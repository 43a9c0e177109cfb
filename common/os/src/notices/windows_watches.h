#pragma once
// The Windows side of a PathWatcher: the folders on the watched paths, each read for change
// notices (ReadDirectoryChangesW) through a handle of its own whose reads complete on one
// completion port: the port is the watcher's queue, and one look at it with no wait tells whether
// anything happened. See windows_watches.cpp for what Windows does not tell.

#include <windows.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "os/notices/path_watcher.h"

namespace engine {

struct PathWatcher::Watches {
  // One folder on a watched path, read for the notices about `entry` in it.
  struct Folder {
    std::uint64_t path = 0;
    std::wstring entry;
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD notices = 0;
    OVERLAPPED reading{};
    bool pending = false;  // a read is under way, and `reading` and `buffer` belong to it
    std::array<DWORD, 4096> buffer{};  // FILE_NOTIFY_INFORMATION records, aligned as they must be
  };
  struct WatchedPath {
    bool intact = true;
    bool opened = false;  // never set: Windows tells nothing of opens
    std::vector<ULONG_PTR> folders;
    // For the contents of a file: the file, and its status as the watch went up.
    std::wstring file;
    WIN32_FILE_ATTRIBUTE_DATA status{};
  };

  Watches(SystemFile queue, FileSystemFilter filter) : port(std::move(queue)), trusted(filter) {}
  ~Watches() {
    for (auto& [key, folder] : folders) close(*folder);
  }
  Watches(const Watches&) = delete;
  Watches& operator=(const Watches&) = delete;

  PathWatch watch(PathWatcher* owner, const std::string& path, WatchedFor what);
  // Opens `folder` and starts its first read; false where that cannot be done exactly, with
  // `missing` set where nothing is there.
  bool watchFolder(std::uint64_t path, const std::filesystem::path& folder,
                   const std::wstring& entry, DWORD notices, bool& missing);
  bool startReading(Folder& folder);
  void close(Folder& folder);
  void release(std::uint64_t path);
  void readNotices();
  void dispatch(Folder& folder, DWORD bytes);
  void breakAll();
  // Whether the path's watch still holds; for a file's contents, also a look at its status.
  bool intact(std::uint64_t path);
  // Never: Windows paths name their drives themselves, and a volume is mounted only on an empty
  // folder, never over one that holds a watched file.
  std::optional<std::uint64_t> mountChanges() const { return 0; }

  const SystemFile port;
  const FileSystemFilter trusted;
  std::mutex mutex;
  std::uint64_t nextPath = 1;
  ULONG_PTR nextFolder = 1;  // the completion key of each folder's reads, never used twice
  std::unordered_map<std::uint64_t, WatchedPath> paths;
  std::unordered_map<ULONG_PTR, std::unique_ptr<Folder>> folders;
};

}  // namespace engine
