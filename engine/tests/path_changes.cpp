/*
 * Holds the tables of file system changes and unwatchable paths, and the GoogleTest checks that
 * run a caller's PathWatcher against them. A caller takes the change table, may append rows of its
 * own, and hands it to the checking loop, which rebuilds the scene for each row and each kind of
 * watch. The watcher alone is shared across rows. The path checks instead use one scene, which the
 * caller must have built already.
 */
#include "path_changes.h"

#include <gtest/gtest.h>

#include <fstream>

#include "temporary_folder.h"

namespace engine::testing {

namespace fs = std::filesystem;

// The two flags are breaksContents, then breaksIdentity. Writing and emptying leave the same file
// under its name, so they break only a contents watch. The rows with both flags false catch a
// watcher that breaks on just any notice from the folder.
std::vector<PathChange> changesEverySystemTells() {
  return {
      {"write to the file",
       [](auto& f) { std::ofstream(f / "a/b/file.txt", std::ios::app) << "1"; }, true, false},
      {"empty the file", [](auto& f) { fs::resize_file(f / "a/b/file.txt", 0); }, true, false},
      {"make the file read-only",
       [](auto& f) { fs::permissions(f / "a/b/file.txt", fs::perms::owner_read); }, true, true},
      {"rename the file away", [](auto& f) { fs::rename(f / "a/b/file.txt", f / "a/b/old.txt"); },
       true, true},
      {"delete the file", [](auto& f) { fs::remove(f / "a/b/file.txt"); }, true, true},
      {"rename another file over it",
       [](auto& f) { fs::rename(f / "a/b/other.txt", f / "a/b/file.txt"); }, true, true},
      {"rename its folder", [](auto& f) { fs::rename(f / "a/b", f / "a/x"); }, true, true},
      {"rename the folder above", [](auto& f) { fs::rename(f / "a", f / "y"); }, true, true},
      {"write to another file", [](auto& f) { writeFile(f / "a/b/other.txt", "23\n"); }, false,
       false},
      {"create and delete another file",
       [](auto& f) {
         writeFile(f / "a/b/new.txt", "");
         fs::remove(f / "a/b/new.txt");
       },
       false, false},
      {"rename another file", [](auto& f) { fs::rename(f / "a/b/other.txt", f / "a/b/o.txt"); },
       false, false},
      {"make a folder beside its folder", [](auto& f) { fs::create_directory(f / "a/c"); }, false,
       false},
  };
}

void expectBreaksAsListed(PathWatcher& watcher, const std::vector<PathChange>& changes,
                          const std::function<void(PathWatch& watch, const fs::path& scene)>& after,
                          const std::function<void(const fs::path& scene)>& told) {
  // ASSERT_TRUE leaves only this function: a watch that cannot be set up ends the remaining rows,
  // while the calling test goes on.
  for (const PathChange& change : changes) {
    for (const WatchedFor what : {WatchedFor::contents, WatchedFor::identity}) {
      TemporaryFolder scene;
      fs::create_directories(scene / "a/b");
      writeFile(scene / "a/b/file.txt", "17\n");
      writeFile(scene / "a/b/other.txt", "19\n");
      PathWatch watch = watcher.watch((scene / "a/b/file.txt").string(), what);
      ASSERT_TRUE(watch.intact()) << change.name;
      change.apply(scene.path());
      if (told) told(scene.path());
      const bool breaks =
          what == WatchedFor::contents ? change.breaksContents : change.breaksIdentity;
      // For example, "empty the file" is listed true, false: its contents watch must be broken
      // here and its identity watch still intact.
      EXPECT_EQ(watch.intact(), !breaks)
          << change.name << (what == WatchedFor::contents ? ", contents" : ", identity");
      // Called without a check, so an empty function would throw. The scene still exists here and
      // is removed after the watch is destroyed.
      after(watch, scene.path());
    }
  }
}

std::vector<UnwatchedPath> pathsNoSystemWatches(const fs::path& folder) {
  return {
      {"relative", "a/b/file.txt", false},
      {"through ..", (folder / "a/b/../b/file.txt").string(), false},
      {"a file where a folder should be", (folder / "a/b/file.txt/x").string(), false},
      {"a missing file", (folder / "a/b/missing.txt").string(), true},
      {"a missing folder", (folder / "a/missing/file.txt").string(), true},
  };
}

void expectUnwatched(PathWatcher& watcher, const std::vector<UnwatchedPath>& paths,
                     const fs::path& folder) {
  for (const UnwatchedPath& test : paths) {
    const PathWatch watch = watcher.watch(test.path, WatchedFor::contents);
    EXPECT_FALSE(watch.intact()) << test.name;
    EXPECT_EQ(watch.worthArming(), test.worthArming) << test.name;
  }
  // A dot and a doubled slash are accepted although ".." is not. This also shows that the watcher
  // works, so the refusals above come from the paths.
  EXPECT_TRUE(watcher.watch((folder / "a/./b//file.txt").string(), WatchedFor::contents).intact());
}

}  // namespace engine::testing
