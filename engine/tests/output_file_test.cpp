// The program's output file as the operating system's seam holds it: opened without being
// emptied, locked against a second run, emptied, read again under a name taken over, and removed
// only while its path still leads to it. The same on every system.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "os/errors/system_error_text.h"
#include "os/files/file_status.h"
#include "os/files/output_file.h"
#include "temporary_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;

// A descriptor of the output at `path`, closed at the end of the scope.
class HeldOutput {
 public:
  explicit HeldOutput(const fs::path& path)
      : descriptor_(openOutputWithoutEmptying(path, pipeOrSocket_)) {}
  HeldOutput(const HeldOutput&) = delete;
  HeldOutput& operator=(const HeldOutput&) = delete;
  ~HeldOutput() { close(); }

  int descriptor() const { return descriptor_; }
  bool pipeOrSocket() const { return pipeOrSocket_; }
  void close() {
    if (descriptor_ >= 0) closeDescriptor(descriptor_);
    descriptor_ = -1;
  }

 private:
  bool pipeOrSocket_ = true;
  int descriptor_;
};

TEST(OutputFile, IsEmptiedOnlyWhenAskedAndMadeWhereMissing) {
  TemporaryFolder folder;
  writeFile(folder / "out.txt", "an earlier run's text");
  HeldOutput output(folder / "out.txt");
  ASSERT_GE(output.descriptor(), 0) << systemErrorText();
  EXPECT_EQ(readFile(folder / "out.txt"), "an earlier run's text");
  const std::optional<FileStatus> status = statusOfDescriptor(output.descriptor(), Times::read);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->regular());
  EXPECT_EQ(status->size, 21);
  ASSERT_TRUE(emptyOpenFile(output.descriptor())) << systemErrorText();
  EXPECT_EQ(readFile(folder / "out.txt"), "");

  HeldOutput made(folder / "new.txt");
  ASSERT_GE(made.descriptor(), 0) << systemErrorText();
  EXPECT_TRUE(fs::is_regular_file(folder / "new.txt"));
}

TEST(OutputFile, AMissingFolderIsNamedAsTheCause) {
  TemporaryFolder folder;
  HeldOutput output(folder / "no-such-folder" / "out.txt");
  EXPECT_LT(output.descriptor(), 0);
  EXPECT_FALSE(output.pipeOrSocket());
  EXPECT_TRUE(systemErrorIsNoSuchFile()) << systemErrorText();
}

// The null device is written as it is: not a regular file, so neither locked nor emptied.
TEST(OutputFile, TheNullDeviceIsNoRegularFile) {
  HeldOutput output(ENGINE_NULL_DEVICE);
  ASSERT_GE(output.descriptor(), 0) << systemErrorText();
  const std::optional<FileStatus> status = statusOfDescriptor(output.descriptor(), Times::skipped);
  ASSERT_TRUE(status) << systemErrorText();
  EXPECT_FALSE(status->regular());
}

TEST(OutputFile, ASecondRunsLockWaitsForTheFirstToClose) {
  TemporaryFolder folder;
  HeldOutput first(folder / "out.txt");
  HeldOutput second(folder / "out.txt");
  ASSERT_GE(first.descriptor(), 0);
  ASSERT_GE(second.descriptor(), 0);
  EXPECT_TRUE(lockAgainstOtherRuns(first.descriptor()));
  EXPECT_FALSE(lockAgainstOtherRuns(second.descriptor()));
  first.close();
  EXPECT_TRUE(lockAgainstOtherRuns(second.descriptor()));
}

TEST(OutputFile, IsRemovedWhileItsPathLeadsToIt) {
  TemporaryFolder folder;
  HeldOutput output(folder / "out.txt");
  ASSERT_GE(output.descriptor(), 0);
  const RemovalOutcome outcome = removeOpenFile(folder / "out.txt", output.descriptor());
  EXPECT_EQ(outcome.removal, Removal::removed) << outcome.why;
  output.close();
  EXPECT_FALSE(fs::exists(folder / "out.txt"));
}

// Another program moved the run's file away and put its own in its place: neither is removed.
TEST(OutputFile, AFileThatTookItsNameIsLeft) {
  TemporaryFolder folder;
  HeldOutput output(folder / "out.txt");
  ASSERT_GE(output.descriptor(), 0);
  fs::rename(folder / "out.txt", folder / "moved.txt");
  writeFile(folder / "out.txt", "another program's file");
  EXPECT_EQ(removeOpenFile(folder / "out.txt", output.descriptor()).removal, Removal::notThere);
  output.close();
  EXPECT_EQ(readFile(folder / "out.txt"), "another program's file");
  EXPECT_TRUE(fs::exists(folder / "moved.txt"));
}

TEST(OutputFile, IsReadAgainWhateverItsNameLeadsToNow) {
  TemporaryFolder folder;
  writeFile(folder / "out.txt", "65+");
  HeldOutput output(folder / "out.txt");
  ASSERT_GE(output.descriptor(), 0);
  fs::rename(folder / "out.txt", folder / "moved.txt");
  writeFile(folder / "out.txt", "another program's file");
  const std::optional<std::string> held = readOpenFileStart(output.descriptor(), 2);
  if (!held) GTEST_SKIP() << "this system gives no second open of a held file";
  EXPECT_EQ(*held, "65");
}

}  // namespace
}  // namespace engine
