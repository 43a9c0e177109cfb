#pragma once
// The three ways a cached file can be checked at each use, for tests that run once in each: a
// stat with no watcher at all, watches, or a watcher that trusts no file system and so leaves
// every path to the stat.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "os/notices/path_watcher.h"
#include "temporary_folder.h"

namespace engine::testing {

enum class Checking { byStat, byWatch, byStatForUntrustedFileSystem };

std::string nameOf(const ::testing::TestParamInfo<Checking>& info);

bool trustsNoFileSystem(FileSystemKind);

// A fresh temporary folder and the watcher of the mode; skips the watched mode where the folder
// lies on a file system whose changes the watches would miss.
class CheckingModeTest : public ::testing::TestWithParam<Checking> {
 protected:
  void SetUp() override;
  bool watched() const { return GetParam() == Checking::byWatch; }

  TemporaryFolder folder;
  std::unique_ptr<PathWatcher> watcher =
      GetParam() == Checking::byStat ? nullptr
      : GetParam() == Checking::byWatch
          ? std::make_unique<PathWatcher>(openChangeNotices())
          : std::make_unique<PathWatcher>(openChangeNotices(), trustsNoFileSystem);
};

}  // namespace engine::testing
