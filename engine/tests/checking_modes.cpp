/*
 * Names the checking modes for the parameterized tests and decides, before each test, whether its
 * mode can run in the temporary folder.
 */
#include "checking_modes.h"

#include <optional>

namespace engine::testing {

std::string nameOf(const ::testing::TestParamInfo<Checking>& info) {
  switch (info.param) {
    case Checking::byStat:
      return "ByStat";
    case Checking::byWatch:
      return "ByWatch";
    case Checking::byStatForUntrustedFileSystem:
      return "ByStatForUntrustedFileSystem";
  }
  return {};
}

bool trustsNoFileSystem(FileSystemKind) {
  return false;
}

void CheckingModeTest::SetUp() {
  const std::optional<FileSystemKind> kind = fileSystemKindAt(folder.path().c_str());
  ASSERT_TRUE(kind);
  // Only the watched mode depends on a local folder; a skip in SetUp keeps the test body from
  // running.
  if (watched() && !isLocalFileSystem(*kind)) {
    GTEST_SKIP() << "the temporary folder is not local";
  }
}

}  // namespace engine::testing
