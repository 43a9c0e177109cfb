/*
 * Tests parsing of the kernel's mount table from given text, and reading the table of the running
 * system through MountTableFile. The text cases pin down which fields a line yields and that a
 * malformed line costs only itself, while the file cases need a system where that table can be
 * opened.
 */
#include "drives/mount_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace drives {
namespace {

// The first line has two optional fields before the "-" and the second has none, so file system
// type and source must be counted from the "-", not from the line's start.
TEST(MountInfo, ReadsTheFieldsAroundTheOptionalOnes) {
  const std::vector<Mount> mounts = parseMountInfo(
      "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 shared:7 - ext3 /dev/root "
      "rw,errors=continue\n"
      "40 28 8:17 / /media/ann/My\\040Stick ro,nosuid - vfat /dev/sdb1 ro,uid=1000\n");
  ASSERT_EQ(mounts.size(), 2u);
  EXPECT_EQ(mounts[0].device, "98:0");
  EXPECT_EQ(mounts[0].root, "/mnt1");
  EXPECT_EQ(mounts[0].mountPoint, "/mnt/parent");
  EXPECT_EQ(mounts[0].fsType, "ext3");
  EXPECT_EQ(mounts[0].source, "/dev/root");
  EXPECT_FALSE(mounts[0].readOnly());
  EXPECT_EQ(mounts[1].mountPoint, "/media/ann/My Stick") << "octal escape of the blank";
  EXPECT_TRUE(mounts[1].readOnly());
  EXPECT_EQ(mounts[1].source, "/dev/sdb1");
}

TEST(MountInfo, LeavesOutLinesNotInTheFormat) {
  const std::vector<Mount> mounts = parseMountInfo(
      "garbage\n"
      "1 2 3:4 / /mnt/x rw ext4 /dev/sda1 rw\n"  // no "-"
      "1 2 3:4 / /mnt/y rw - ext4\n"             // no source after "-"
      "\n"
      "5 6 7:8 / /mnt/back\\134slash rw - ext4 /dev/sdc1 rw");  // last line without a newline
  // Only the last line counts, and its \134 becomes a single backslash.
  ASSERT_EQ(mounts.size(), 1u);
  EXPECT_EQ(mounts[0].mountPoint, "/mnt/back\\slash");
}

TEST(MountTableFile, ReadsTheWholeTableEveryTime) {
  MountTableFile table;
  ASSERT_TRUE(table.opened());
  const std::string first = table.read();
  EXPECT_NE(first.find(" / / "), std::string::npos) << "the root mount is in the table";
  EXPECT_FALSE(parseMountInfo(table.read()).empty()) << "a second read starts again at the top";
}

TEST(MountTableFile, AMissingTableReadsEmptyAndCountsAsChanged) {
  MountTableFile missing("/nonexistent/mountinfo");
  EXPECT_FALSE(missing.opened());
  EXPECT_EQ(missing.native(), -1);
  EXPECT_EQ(missing.read(), "");
  EXPECT_TRUE(missing.changedSinceLastCheck());
}

}  // namespace
}  // namespace drives
