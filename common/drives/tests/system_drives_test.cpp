/*
 * Checks how a mount table becomes lettered drives: which mounts count, which letter each volume
 * gets, and that letters stay put when other volumes come or go. Most tests write mountinfo lines,
 * which the helpers join, parse and hand to drivesOfMounts, so they need neither root nor real
 * devices. The MountedVolume tests instead mount a real tmpfs in a mount namespace of their own,
 * and check that SystemDrives and MountTableFile notice the mount and the unmount.
 */
#include "drives/system_drives.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace drives {
namespace {

// The folders for all tables built from text; the tests on a real mount pass their own temporary
// folder instead.
const std::vector<std::string> folders = defaultDriveFolders();

// A desktop's table: the system's own mounts, the kinds of mounts below the drive folders that are
// no drives, and five that are.
const char* const systemLines[] = {
    "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw",
    "22 28 0:21 / /proc rw,relatime - proc proc rw",
    "23 28 0:22 / /sys rw,relatime - sysfs sysfs rw",
    "24 28 0:6 / /dev rw,relatime - devtmpfs devtmpfs rw",
    "25 28 0:23 / /run rw,nosuid - tmpfs tmpfs rw,mode=755",
    "26 28 7:1 / /snap/core/100 ro,nodev - squashfs /dev/loop1 ro",
    "27 28 0:24 / /mnt rw - ext4 /dev/vdb rw",
};
// Several lines are near misses: /mediaX merely begins like /media, /mnt/photos shows only the
// folder /photos of device 8:33, which driveLines mounts whole, and /mnt/rootagain shows the
// root's device 254:0 a second time. /mnt/scratch is a tmpfs like the drive /mnt/ramdisk, but its
// source is "none".
const char* const noDriveLines[] = {
    "40 27 7:3 / /mnt/snapimage ro,nodev - squashfs /dev/loop3 ro",
    "41 28 7:4 / /media/ann/UBUNTU_ISO ro,nosuid - iso9660 /dev/loop4 ro",
    "42 27 0:40 / /mnt/sandbox ro,nosuid - tmpfs tools_unavailable ro,size=4k",
    "43 27 0:41 / /mnt/auto rw - autofs systemd-1 rw,fd=50",
    "44 27 254:0 /usr/share /mnt/share rw - ext4 /dev/vda rw",
    "45 27 254:0 / /mnt/rootagain rw - ext4 /dev/vda rw",
    "46 27 0:42 / /mnt/scratch rw - tmpfs none rw",
    "47 27 0:43 / /mnt/proc rw - proc proc rw",
    "48 27 8:33 /photos /mnt/photos rw - vfat /dev/sdc1 rw",
    "49 28 8:49 / /mediaX/stick rw - vfat /dev/sdd1 rw",
};
// The number of lines matters: the test of mounting orders expects 5! = 120 permutations, so a
// sixth line would make it 720.
const char* const driveLines[] = {
    "50 28 8:17 / /media/ann/STICK rw,nosuid - vfat /dev/sdb1 rw",
    "51 25 8:33 / /run/media/bob/BACKUP rw,nosuid - ext4 /dev/sdc1 rw",
    "52 27 0:44 / /mnt/ramdisk rw - tmpfs tmpfs rw,size=1m",
    "53 28 11:0 / /media/ann/CDROM ro,nosuid - iso9660 /dev/sr0 ro",
    "54 27 0:45 / /mnt/share\\040drive rw - cifs //server/share rw",
};

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::vector<std::string> desktopLines() {
  std::vector<std::string> lines(std::begin(systemLines), std::end(systemLines));
  lines.insert(lines.end(), std::begin(noDriveLines), std::end(noDriveLines));
  lines.insert(lines.end(), std::begin(driveLines), std::end(driveLines));
  return lines;
}

// Takes the lines through the text parser, so a mistyped line is dropped there and shows up only
// as a missing drive. `floppy` says whether the machine has a floppy device.
DriveTable tableOf(const std::vector<std::string>& lines, bool floppy = false) {
  return drivesOfMounts(parseMountInfo(joined(lines)), folders, floppy);
}

// Mount point -> letter of every drive but "c:".
std::map<std::string, char> lettersOf(const DriveTable& table) {
  std::map<std::string, char> letters;
  for (const Drive& drive : table.drives()) {
    // The root drive is in the table even when no line mounts "/", so leaving it out lets a test
    // count volumes alone.
    if (drive.letter != 'c') letters[drive.root.string()] = drive.letter;
  }
  return letters;
}

// The mount point goes in unescaped, so it must hold no blank. The mount ID is 60 in every line;
// give each volume of a table its own `minor`, which sets both the device number and the source
// name.
std::string volumeLine(const std::string& mountPoint, int minor) {
  return "60 28 8:" + std::to_string(minor) + " / " + mountPoint + " rw - ext4 /dev/sdx" +
         std::to_string(minor) + " rw";
}

TEST(SystemDrives, DrivesAreTheUserVolumesAndTheRoot) {
  const DriveTable table = tableOf(desktopLines());
  std::set<std::string> roots;
  for (const Drive& drive : table.drives()) roots.insert(drive.root.string());
  EXPECT_EQ(roots, (std::set<std::string>{"/", "/media/ann/STICK", "/run/media/bob/BACKUP",
                                          "/mnt/ramdisk", "/media/ann/CDROM", "/mnt/share drive"}));
  const Drive* c = table.find('c');
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->root, "/");
  EXPECT_EQ(table.find('a'), nullptr) << "no floppy device";
  EXPECT_EQ(table.find('b'), nullptr);
  for (const Drive& drive : table.drives()) {
    EXPECT_EQ(drive.state, DriveState::ready) << drive.root;
    if (drive.letter == 'c') continue;
    EXPECT_GE(drive.letter, 'd');
    EXPECT_LE(drive.letter, 'z');
    // For /media/ann/STICK the label is " [STICK]", with the leading blank.
    EXPECT_EQ(drive.label, " [" + drive.root.filename().string() + "]");
  }
}

TEST(SystemDrives, LettersDoNotDependOnTheOrderOfMounting) {
  std::vector<std::string> volumes(std::begin(driveLines), std::end(driveLines));
  // std::next_permutation visits every order only when it starts from the sorted one; from any
  // other start it would stop early and the count of 120 would fail.
  std::sort(volumes.begin(), volumes.end());
  const std::vector<std::string> system(std::begin(systemLines), std::end(systemLines));
  std::vector<std::string> first = system;
  first.insert(first.end(), volumes.begin(), volumes.end());
  const std::map<std::string, char> expected = lettersOf(tableOf(first));
  ASSERT_EQ(expected.size(), std::size(driveLines));
  int orders = 0;
  do {
    std::vector<std::string> lines = system;
    lines.insert(lines.end(), volumes.begin(), volumes.end());
    EXPECT_EQ(lettersOf(tableOf(lines)), expected);
    ++orders;
  } while (std::next_permutation(volumes.begin(), volumes.end()));
  EXPECT_EQ(orders, 120);
}

TEST(SystemDrives, AVolumeMountedBesideOthersLeavesTheirLetters) {
  const std::map<std::string, char> before = lettersOf(tableOf(desktopLines()));
  std::set<char> taken;
  for (const auto& entry : before) taken.insert(entry.second);
  // Volumes whose own letter is free, whether their mount points sort before the others or after.
  int checked = 0;
  for (const std::string name : {"/media/ann/AAA", "/media/ann/ZZZ", "/mnt/0", "/run/media/x/y"}) {
    // Tries numbered names until one prefers a letter that no present volume has, since only then
    // must the new volume get exactly its preferred letter.
    for (int n = 0; n < 100; ++n) {
      const std::string mountPoint = name + std::to_string(n);
      if (taken.contains(preferredLetter(mountPoint))) continue;
      std::vector<std::string> lines = desktopLines();
      // Puts the new volume among the system lines, ahead of all other volumes, so that an
      // assignment in table order would show as changed letters.
      lines.insert(lines.begin() + 3, volumeLine(mountPoint, 200));
      std::map<std::string, char> after = lettersOf(tableOf(lines));
      EXPECT_EQ(after[mountPoint], preferredLetter(mountPoint));
      // The new volume must go before the comparison, which then covers exactly the volumes that
      // were there before.
      after.erase(mountPoint);
      EXPECT_EQ(after, before) << mountPoint;
      ++checked;
      break;
    }
  }
  // Shows that each of the four names found a free letter within its 100 tries, so no case was
  // passed over silently.
  EXPECT_EQ(checked, 4);
}

// Two mount points below /mnt with the same preferred letter, the first of them preferring
// `letter`.
std::pair<std::string, std::string> collidingPair(char letter) {
  std::vector<std::string> found;
  for (int n = 0; found.size() < 2 && n < 100000; ++n) {
    const std::string mountPoint = "/mnt/v" + std::to_string(n);
    if (preferredLetter(mountPoint) == letter) found.push_back(mountPoint);
  }
  // at() throws when the search found fewer than two names, which fails the test instead of going
  // on with empty mount points.
  return {found.at(0), found.at(1)};
}

TEST(SystemDrives, OfTwoVolumesWantingOneLetterTheFirstInSortedOrderKeepsIt) {
  for (const char letter : {'h', 'z'}) {
    auto [first, second] = collidingPair(letter);
    // The pair comes in numeric order, which is not sorted order: "/mnt/v10" sorts before
    // "/mnt/v9".
    if (second < first) std::swap(first, second);
    // The volume that sorts second is listed first, so winning the letter cannot come from the
    // place in the table.
    const std::map<std::string, char> letters =
        lettersOf(tableOf({volumeLine(second, 1), volumeLine(first, 2)}));
    EXPECT_EQ(letters.at(first), letter);
    EXPECT_EQ(letters.at(second), letter == 'z' ? 'd' : letter + 1) << "the next, from z: to d:";
  }
}

// 25 volumes compete for the 23 letters d: to z:, so two get no drive; together with c: that makes
// 24. The letters a: and b: stay out of use even when the others run short.
TEST(SystemDrives, TwentyThreeLettersAtMost) {
  std::vector<std::string> lines;
  lines.reserve(25);
  for (int n = 0; n < 25; ++n) lines.push_back(volumeLine("/mnt/disk" + std::to_string(n), n));
  const DriveTable table = tableOf(lines);
  std::set<char> letters;
  for (const Drive& drive : table.drives()) letters.insert(drive.letter);
  EXPECT_EQ(table.drives().size(), 24u) << "c: and d: to z:";
  EXPECT_EQ(letters.size(), 24u);
  EXPECT_FALSE(letters.contains('a'));
  EXPECT_FALSE(letters.contains('b'));
}

// The covering mount must be picked before the kinds of mounts are sorted out. Were the squashfs
// image dropped first, the hidden stick would wrongly appear as a drive in the first table.
TEST(SystemDrives, OfMountsOnOnePointTheLastIsSeen) {
  const std::string stick = "50 28 8:17 / /mnt/x rw - vfat /dev/sdb1 rw";
  const std::string image = "51 28 7:2 / /mnt/x ro - squashfs /dev/loop2 ro";
  EXPECT_EQ(lettersOf(tableOf({stick, image})).size(), 0u) << "the image lies over the stick";
  const std::map<std::string, char> letters = lettersOf(tableOf({image, stick}));
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(letters.begin()->first, "/mnt/x");
}

TEST(SystemDrives, DriveAIsTheFloppyDriveOnly) {
  const DriveTable empty = tableOf(desktopLines(), true);
  const Drive* a = empty.find('a');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->state, DriveState::noDisk);

  std::vector<std::string> lines = desktopLines();
  lines.emplace_back("70 28 2:0 / /media/floppy rw - vfat /dev/fd0 rw");
  const DriveTable mounted = tableOf(lines, true);
  a = mounted.find('a');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->state, DriveState::ready);
  EXPECT_EQ(a->root, "/media/floppy");
  // Drive a: is there with or without a disk, so mounting the floppy changes its state and root
  // but adds no drive.
  EXPECT_EQ(mounted.drives().size(), empty.drives().size()) << "the floppy takes no other letter";
  EXPECT_EQ(tableOf(lines, false).find('a'), nullptr) << "without the device it is a volume";
}

// 2000 names give about 87 per letter if spread evenly. The set is sorted, so 23 different letters
// with d first and z last mean that each letter between them occurs.
TEST(SystemDrives, PreferredLettersAreDToZ) {
  std::set<char> seen;
  for (int n = 0; n < 2000; ++n) seen.insert(preferredLetter("/media/v" + std::to_string(n)));
  EXPECT_EQ(seen.size(), 23u);
  EXPECT_EQ(*seen.begin(), 'd');
  EXPECT_EQ(*seen.rbegin(), 'z');
}

// A tmpfs mounted below a temporary folder that stands for /mnt; needs root.
class MountedVolume : public ::testing::Test {
 protected:
  // Making all mounts private must follow the unshare: a new namespace still passes mounts and
  // unmounts on to the old one where they are shared. GoogleTest calls TearDown even after a skip
  // here, so the members must tell it how far the setup came.
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    // A mount table of the test's own: tests running beside it mount and unmount too, and those
    // changes must neither show in its table nor mark it changed.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      GTEST_SKIP() << "no mount namespace of its own here: " << std::strerror(errno);
    }
    // An array rather than a pointer to a literal, because mkdtemp writes the chosen name into it.
    char pattern[] = "/tmp/drives-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    volume_ = folder_ + "/vol";
    std::filesystem::create_directory(volume_);
  }
  // The unmount comes first, since a folder with something mounted on it cannot be removed.
  // MNT_DETACH takes the volume out of the tree even while it is in use.
  void TearDown() override {
    if (mounted_) ::umount2(volume_.c_str(), MNT_DETACH);
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  void mountVolume() {
    if (::mount("tmpfs", volume_.c_str(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "tmpfs cannot be mounted here: " << std::strerror(errno);
    }
    mounted_ = true;
  }
  // Unlike the one in TearDown, this plain unmount fails while the volume is in use; the assertion
  // then returns with mounted_ still true, and TearDown detaches the volume.
  void unmountVolume() {
    ASSERT_EQ(::umount2(volume_.c_str(), 0), 0) << std::strerror(errno);
    mounted_ = false;
  }
  bool hasVolume(const DriveTable& table) const {
    return std::any_of(table.drives().begin(), table.drives().end(),
                       [&](const Drive& drive) { return drive.root == volume_; });
  }

  std::string folder_;
  std::string volume_;
  // True from a successful mount until a successful unmount.
  bool mounted_ = false;
};

TEST_F(MountedVolume, TheSystemTableFollowsAMountAndAnUnmount) {
  SystemDrives drives({folder_});
  EXPECT_FALSE(hasVolume(drives.current()));
  EXPECT_FALSE(hasVolume(drives.current())) << "unchanged table, kept";
  mountVolume();
  const DriveTable mounted = drives.current();
  ASSERT_TRUE(hasVolume(mounted));
  // Only c: and the test's volume: the machine's other mounts lie outside folder_. With no rival
  // for its letter, the volume gets the preferred one.
  EXPECT_EQ(mounted.drives().size(), 2u);
  EXPECT_EQ(mounted.drives().back().letter, preferredLetter(volume_));
  unmountVolume();
  EXPECT_FALSE(hasVolume(drives.current()));
}

TEST_F(MountedVolume, TheTableFileReportsEveryChange) {
  MountTableFile table;
  ASSERT_TRUE(table.opened());
  // Opening the table counts as the first look, so only changes made after it are reported.
  EXPECT_FALSE(table.changedSinceLastCheck());
  mountVolume();
  EXPECT_TRUE(table.changedSinceLastCheck());
  EXPECT_FALSE(table.changedSinceLastCheck()) << "the mark is cleared by the check";
  // The raw text can be searched for the path because it holds no character that the table would
  // escape.
  EXPECT_NE(table.read().find(volume_), std::string::npos);
  unmountVolume();
  EXPECT_TRUE(table.changedSinceLastCheck());
}

}  // namespace
}  // namespace drives
