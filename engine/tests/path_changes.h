#pragma once
// Changes made around a watched file, in a scene of their own: folder/a/b/file.txt beside
// folder/a/b/other.txt. Each tells whether it breaks a watch of file.txt for its contents and for
// its identity.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "os/notices/path_watcher.h"

namespace engine::testing {

struct PathChange {
  const char* name;
  std::function<void(const std::filesystem::path& folder)> apply;
  bool breaksContents;
  bool breaksIdentity;
};

// What every system's notices tell alike.
std::vector<PathChange> changesEverySystemTells();

// For each change and each kind of watch: a fresh scene, file.txt watched, the change made, and
// the watch intact exactly when the change does not break it. `told`, where given, returns once
// the system has told of the change; `after` then sees the watch and the scene, for what more the
// system tells and for undoing what would keep the scene from going.
void expectBreaksAsListed(
    PathWatcher& watcher, const std::vector<PathChange>& changes,
    const std::function<void(PathWatch& watch, const std::filesystem::path& scene)>& after,
    const std::function<void(const std::filesystem::path& scene)>& told = {});

// A path that is not watched, and whether a later stat may find it worth a watch.
struct UnwatchedPath {
  const char* name;
  std::string path;
  bool worthArming;
};

// The paths in `folder`'s scene (a/b/file.txt) that no system watches, as neither exact nor
// absolute.
std::vector<UnwatchedPath> pathsNoSystemWatches(const std::filesystem::path& folder);

// Each of `paths` unwatched by `watcher`, and the scene's file, named in another spelling of the
// same folders, watched.
void expectUnwatched(PathWatcher& watcher, const std::vector<UnwatchedPath>& paths,
                     const std::filesystem::path& folder);

}  // namespace engine::testing
