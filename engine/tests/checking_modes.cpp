#include "checking_modes.h"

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

bool trustsNoFileSystem(const struct statfs&) {
  return false;
}

void CheckingModeTest::SetUp() {
  struct statfs fileSystem {};
  ASSERT_EQ(::statfs(folder.path().c_str(), &fileSystem), 0);
  if (watched() && !isLocalFileSystem(fileSystem)) {
    GTEST_SKIP() << "the temporary folder is not local";
  }
}

}  // namespace engine::testing
