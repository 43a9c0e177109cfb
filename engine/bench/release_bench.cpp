// releasefiles after a thread has written one line to each of N cipher files, and the release of
// N watched paths on their own: each release should cost the same whatever the number of others
// (scripts/bench compares 32,000 with 2,000: goal within 10x).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "encryptdecrypt.h"
#include "os/notices/path_watcher.h"

namespace {

struct BenchFolder {
  std::filesystem::path path;
  BenchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "release-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

std::vector<std::string> namesIn(const BenchFolder& folder, std::size_t count) {
  std::vector<std::string> names;
  names.reserve(count);
  for (std::size_t index = 0; index < count; ++index) {
    names.push_back((folder.path / ("c" + std::to_string(index) + ".txt")).string());
  }
  return names;
}

// One line to each file, emptied first as the program does, so that each run watches it.
void release_files_after(benchmark::State& state) {
  const BenchFolder folder;
  const std::string e = (folder.path / "e.txt").string();
  const std::string n = (folder.path / "n.txt").string();
  std::ofstream(e) << "17\n";
  std::ofstream(n) << "3233\n";
  const std::vector<std::string> ciphers =
      namesIn(folder, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    releasefiles();
    for (const std::string& cipher : ciphers) {
      std::ofstream(cipher, std::ios::trunc).close();
      if (encryptmsg('a', e.c_str(), n.c_str(), cipher.c_str()) != ENCRYPTDECRYPT_OK ||
          putenter(cipher.c_str()) != ENCRYPTDECRYPT_OK) {
        state.SkipWithError("an append failed");
        return;
      }
    }
    state.ResumeTiming();
    releasefiles();
  }
}
BENCHMARK(release_files_after)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// N watches of files in one folder, all sharing the folder's and the root's kernel watches, given
// back in the order they were made.
void release_watches(benchmark::State& state) {
  const BenchFolder folder;
  const std::vector<std::string> files = namesIn(folder, static_cast<std::size_t>(state.range(0)));
  for (const std::string& file : files) std::ofstream(file).close();
  engine::PathWatcher watcher(engine::openChangeNotices());
  for (auto _ : state) {
    state.PauseTiming();
    auto watches = std::make_unique<std::vector<engine::PathWatch>>();
    watches->reserve(files.size());
    for (const std::string& file : files) {
      watches->push_back(watcher.watch(file, engine::WatchedFor::identity));
    }
    state.ResumeTiming();
    watches.reset();
  }
}
BENCHMARK(release_watches)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
