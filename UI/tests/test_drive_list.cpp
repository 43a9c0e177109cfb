// The drive list following the drive table while the program runs: drives that come and go, the
// chosen drive kept with its folder, or left with the file chooser's message when it goes; and
// the machine's mount table announcing a real mount.

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include "drives/system_drives.h"
#include "engine/engine_binding.h"
#include "filechooser/drive_list.h"
#include "filechooser/file_list.h"
#include "filechooser/folder_list.h"
#include "filechooser/machine_drive_source.h"
#include "mainwindow/frmRSA.h"
#include "support/chooser.h"
#include "support/own_mount_table.h"
#include "support/scripted_dialogs.h"
#include "support/test_drives.h"
#include "support/test_files.h"
#include "support/window_fixture.h"

namespace {

// Collects the entries in the order they are displayed, so comparing the result checks the order
// as well as the texts.
QStringList entriesOf(const DriveList& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.itemText(i);
  return texts;
}

// QFile::encodeName turns the QString into the bytes the file system expects, so the path works
// with the standard library and the system calls alike.
std::filesystem::path nativeOf(const QString& folder) {
  return std::filesystem::path(QFile::encodeName(folder).toStdString());
}

// The label carries its own leading blank, because the list puts it straight after the colon: 'd'
// with " [dstick]" is displayed as "d: [dstick]". A drive is ready unless the caller says
// otherwise.
drives::Drive volume(char letter, const QString& folder, const char* label,
                     drives::DriveState state = drives::DriveState::ready) {
  return {letter, nativeOf(folder), state, label};
}

// Its empty label makes the entry plain "c:". Its folder is the root of the real file system.
const drives::Drive rootDrive{'c', "/", drives::DriveState::ready, ""};

}  // namespace

// Each test starts with c and d in the table and replaces the whole table through source_->set.
// The tests look at the lists right after set, without running an event loop, so they rely on the
// change being handled before set returns. Only the real mount is waited for.
class TestDriveList : public WindowFixture {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void aDriveMountedBesideLeavesTheChoice();
  void theChosenDriveKeepsItsFolderWhenAnotherGoes();
  void theChosenDriveGoingAwaySaysSoAndReturnsToDriveC_data();
  void theChosenDriveGoingAwaySaysSoAndReturnsToDriveC();
  void aLetterThatNowStandsForAnotherVolumeStartsAtItsRoot();
  void aChangeDuringTheChangeNotificationIsShownAfterIt();
  void theWizardsResolveWithTheNewTable();
  void theMountTableAnnouncesARealMount();

 private:
  // Adds c behind the given drives, so every table built here has the drive the list falls back
  // to. The order given does not decide the order displayed: init passes d before c and expects
  // "c:" first.
  drives::DriveTable table(std::vector<drives::Drive> more) const;

  // The folders that stand for the volumes. QTemporaryDir deletes its folder when destroyed, so
  // these must outlive the window that lists them.
  std::unique_ptr<QTemporaryDir> dFolder_;
  std::unique_ptr<QTemporaryDir> fFolder_;
  std::unique_ptr<ChangingDriveTable> source_;
  std::unique_ptr<EngineBinding> engine_;
};

drives::DriveTable TestDriveList::table(std::vector<drives::Drive> more) const {
  more.push_back(rootDrive);
  return drives::DriveTable(std::move(more));
}

// Builds a fresh pair of volumes for each test. Both have a folder named dsub, with files in it
// only on d: the test that swaps the volumes under one letter needs the same name on each.
void TestDriveList::init() {
  dFolder_ = std::make_unique<QTemporaryDir>();
  fFolder_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dFolder_->isValid() && fFolder_->isValid());
  QVERIFY(QDir(dFolder_->path()).mkpath(QStringLiteral("dsub")));
  writeFile(dFolder_->filePath(QStringLiteral("dsub/d2.txt")), "x\r\n");
  writeFile(dFolder_->filePath(QStringLiteral("dsub/d3.txt")), "x\r\n");
  writeFile(fFolder_->filePath(QStringLiteral("f1.txt")), "x\r\n");
  QVERIFY(QDir(fFolder_->path()).mkpath(QStringLiteral("dsub")));

  source_ =
      std::make_unique<ChangingDriveTable>(table({volume('d', dFolder_->path(), " [dstick]")}));
  engine_ = std::make_unique<EngineBinding>(QStringLiteral("recordingengine"),
                                            QStringLiteral(RECORDING_ENGINE_DIR));
  openWindow(*engine_, *source_, Showing::notShown);
  // A failed check in init makes Qt Test skip the test function, so no test runs from a different
  // starting list.
  QCOMPARE(entriesOf(*ui().drvlist), (QStringList{"c:", "d: [dstick]"}));
}

// Undoes init in reverse: the window was opened on the engine and the drive source, so it closes
// before they are destroyed, and the folders go last.
void TestDriveList::cleanup() {
  closeWindow();
  engine_.reset();
  source_.reset();
  fFolder_.reset();
  dFolder_.reset();
}

void TestDriveList::aDriveMountedBesideLeavesTheChoice() {
  ui().drvlist->setDrive(QStringLiteral("d:"));
  ui().dirlist->setPath(QStringLiteral("d:\\dsub"));
  QVERIFY(ui().filelist->selectFileName(QStringLiteral("d3.txt")));
  // The spies are created after the choices above, so they count only what the new table causes.
  // Zero signals means that the list was refilled without the choice seeming to change, even for a
  // moment.
  QSignalSpy driveChanges(ui().drvlist, &DriveList::changed);
  QSignalSpy folderChanges(ui().dirlist, &FolderList::changed);

  source_->set(table(
      {volume('d', dFolder_->path(), " [dstick]"), volume('f', fFolder_->path(), " [fstick]")}));

  QCOMPARE(entriesOf(*ui().drvlist), (QStringList{"c:", "d: [dstick]", "f: [fstick]"}));
  QCOMPARE(ui().drvlist->Drive(), QStringLiteral("d: [dstick]"));
  QCOMPARE(ui().drvlist->currentText(), QStringLiteral("d: [dstick]"));
  QCOMPARE(ui().dirlist->Path(), QStringLiteral("d:\\dsub"));
  QCOMPARE(ui().filelist->FileName(), QStringLiteral("d3.txt"));
  QCOMPARE(driveChanges.size(), 0);
  QCOMPARE(folderChanges.size(), 0);
  QCOMPARE(dialogs_->messages().size(), 0);

  // The new drive is there to choose.
  ui().drvlist->setCurrentIndex(ui().drvlist->findText(QStringLiteral("f: [fstick]")));
  // Choosing the entry is enough to move the other two lists. A drive not visited before opens at
  // its root, where f1.txt is the only file.
  QCOMPARE(ui().dirlist->Path(), QStringLiteral("f:\\"));
  QCOMPARE(itemsOf(*ui().filelist), QStringList{QStringLiteral("f1.txt")});
}

void TestDriveList::theChosenDriveKeepsItsFolderWhenAnotherGoes() {
  source_->set(table(
      {volume('d', dFolder_->path(), " [dstick]"), volume('f', fFolder_->path(), " [fstick]")}));
  ui().drvlist->setDrive(QStringLiteral("d:"));
  ui().dirlist->setPath(QStringLiteral("d:\\dsub"));
  QVERIFY(ui().filelist->selectFileName(QStringLiteral("d2.txt")));

  // Only f is missing from this table; d comes with the same letter, folder and label, which is
  // what lets its folder and chosen file stay.
  source_->set(table({volume('d', dFolder_->path(), " [dstick]")}));

  QCOMPARE(entriesOf(*ui().drvlist), (QStringList{"c:", "d: [dstick]"}));
  QCOMPARE(ui().drvlist->Drive(), QStringLiteral("d: [dstick]"));
  QCOMPARE(ui().dirlist->Path(), QStringLiteral("d:\\dsub"));
  QCOMPARE(ui().filelist->FileName(), QStringLiteral("d2.txt"));
  QCOMPARE(dialogs_->messages().size(), 0);
}

// The rows differ in whether the letter stays in the table and in which message is due: the one
// for a names the drive by its capital letter alone, the one for d by its whole entry.
void TestDriveList::theChosenDriveGoingAwaySaysSoAndReturnsToDriveC_data() {
  QTest::addColumn<QChar>("letter");
  QTest::addColumn<bool>("stillListed");  // as a drive without a disk
  QTest::addColumn<QString>("message");
  QTest::newRow("unmounted") << QChar(u'd') << false
                             << QStringLiteral("No Disk was found on drive d: [dstick]");
  QTest::newRow("no longer ready")
      << QChar(u'd') << true << QStringLiteral("No Disk was found on drive d: [dstick]");
  QTest::newRow("floppy taken out")
      << QChar(u'a') << true << QStringLiteral("No formatted Disket on drive A:");
}

void TestDriveList::theChosenDriveGoingAwaySaysSoAndReturnsToDriveC() {
  QFETCH(QChar, letter);
  QFETCH(bool, stillListed);
  QFETCH(QString, message);
  const char name = static_cast<char>(letter.unicode());
  const char* label = name == 'a' ? "" : " [dstick]";
  // Replaces the table from init, so in the floppy row d disappears here while it is not chosen.
  // The check for no messages below covers that as well.
  source_->set(table({volume(name, dFolder_->path(), label)}));
  ui().drvlist->setDrive(QString(letter) + u':');
  ui().dirlist->setPath(QString(letter) + QStringLiteral(":\\dsub"));
  QVERIFY(ui().filelist->selectFileName(QStringLiteral("d2.txt")));
  QCOMPARE(dialogs_->messages().size(), 0);

  // Left empty for the unmounted row, which gives a table of c alone. Otherwise the same volume
  // returns in a state without a usable disk: noDisk for a, notReady for d.
  std::vector<drives::Drive> after;
  if (stillListed) {
    after.push_back(
        volume(name, dFolder_->path(), label,
               name == 'a' ? drives::DriveState::noDisk : drives::DriveState::notReady));
  }
  source_->set(table(after));

  QCOMPARE(shownMessages(*dialogs_), QStringList{message + QStringLiteral(" |  | none")});
  QCOMPARE(ui().drvlist->Drive(), QStringLiteral("c:"));
  QCOMPARE(ui().drvlist->currentText(), QStringLiteral("c:"));
  QCOMPARE(ui().dirlist->Path(), QStringLiteral("c:\\"));
  QCOMPARE(ui().filelist->Path(), QStringLiteral("c:\\"));
  // No file is chosen after the fall back to c: the index of d2.txt must not carry over to the
  // files of another folder.
  QCOMPARE(ui().filelist->ListIndex(), short{-1});
  QStringList expected{QStringLiteral("c:")};
  if (stillListed) expected.prepend(QString(letter) + u':' + QString::fromLatin1(label));
  // Sorting puts the prepended entry in its place by letter: "a:" stays before "c:", while "d:
  // [dstick]" moves behind it.
  std::sort(expected.begin(), expected.end());
  QCOMPARE(entriesOf(*ui().drvlist), expected);
}

void TestDriveList::aLetterThatNowStandsForAnotherVolumeStartsAtItsRoot() {
  ui().drvlist->setDrive(QStringLiteral("d:"));
  ui().dirlist->setPath(QStringLiteral("d:\\dsub"));

  // Chosen when the volume changes: the list moves to the new volume's root.
  source_->set(table({volume('d', fFolder_->path(), " [fstick]")}));
  QCOMPARE(dialogs_->messages().size(), 0);
  QCOMPARE(ui().drvlist->Drive(), QStringLiteral("d: [fstick]"));
  QCOMPARE(ui().drvlist->currentText(), QStringLiteral("d: [fstick]"));
  QCOMPARE(ui().dirlist->Path(), QStringLiteral("d:\\"));
  QCOMPARE(itemsOf(*ui().filelist), QStringList{QStringLiteral("f1.txt")});

  // Not chosen: the folder last current on the old volume is not taken to the new one, though a
  // folder of that name exists there.
  ui().dirlist->setPath(QStringLiteral("d:\\dsub"));
  ui().drvlist->setDrive(QStringLiteral("c:"));
  // The first volume returns under d, and it has a dsub too, so "d:\dsub" would open without an
  // error. Only the root expected below shows that the remembered folder was dropped.
  source_->set(table({volume('d', dFolder_->path(), " [dstick]")}));
  QCOMPARE(ui().drvlist->Drive(), QStringLiteral("c:"));
  ui().drvlist->setDrive(QStringLiteral("d:"));
  QCOMPARE(ui().dirlist->Path(), QStringLiteral("d:\\"));
  QCOMPARE(dialogs_->messages().size(), 0);
}

void TestDriveList::aChangeDuringTheChangeNotificationIsShownAfterIt() {
  ui().drvlist->setDrive(QStringLiteral("d:"));
  QStringList entriesDuringTheHandling;
  bool changedOnce = false;
  // Runs after the window's own handler, inside the same notification: a mount meanwhile.
  connect(ui().drvlist, &DriveList::changed, this, [&] {
    // std::exchange returns the old value, so the first call goes on and later ones return at
    // once. The second table is therefore set a single time, however often the signal comes.
    if (std::exchange(changedOnce, true)) return;
    source_->set(table({volume('f', fFolder_->path(), " [fstick]")}));
    entriesDuringTheHandling = entriesOf(*ui().drvlist);
  });

  // Taking away the chosen drive makes the list report a change, and the handler above then sets
  // the second table while this call is still running.
  source_->set(driveCOnly());

  QCOMPARE(shownMessages(*dialogs_),
           QStringList{QStringLiteral("No Disk was found on drive d: [dstick] |  | none")});
  // Inside the notification the list still holds the entries from before both changes. Once the
  // outer set has returned it matches the latest table, with f and without d.
  QCOMPARE(entriesDuringTheHandling, (QStringList{"c:", "d: [dstick]"}));
  QCOMPARE(entriesOf(*ui().drvlist), (QStringList{"c:", "f: [fstick]"}));
  QCOMPARE(ui().drvlist->Drive(), QStringLiteral("c:"));
  QCOMPARE(ui().dirlist->Path(), QStringLiteral("c:\\"));
}

void TestDriveList::theWizardsResolveWithTheNewTable() {
  QVERIFY(!window_->driveTable().toNative("f:\\f1.txt"));
  source_->set(table({volume('f', fFolder_->path(), " [fstick]")}));
  const auto native = window_->driveTable().toNative("f:\\f1.txt");
  QVERIFY(native.has_value());
  QCOMPARE(QString::fromStdString(native->string()), fFolder_->filePath(QStringLiteral("f1.txt")));
  // A new table replaces the old one whole: d no longer resolves, although its folder still exists
  // on disk.
  QVERIFY(!window_->driveTable().toNative("d:\\dsub"));
}

void TestDriveList::theMountTableAnnouncesARealMount() {
  if (!ownMountTable()) QSKIP("mounting needs root and a mount table of the test's own");
  // A folder of the test's own stands for /mnt.
  const QTemporaryDir folder;
  QVERIFY(folder.isValid() && QDir(folder.path()).mkpath(QStringLiteral("vol")));
  const QString volumePath = folder.filePath(QStringLiteral("vol"));
  MachineDriveSource machine({folder.path().toStdString()});
  closeWindow();
  openWindow(*engine_, machine, Showing::notShown);
  // vol is still an ordinary folder, and only a mount makes it a drive. The search goes by the end
  // of the text because the letter is not worked out yet.
  QCOMPARE(ui().drvlist->findText(QStringLiteral(" [vol]"), Qt::MatchEndsWith), -1);

  if (::mount("tmpfs", nativeOf(volumePath).c_str(), "tmpfs", 0, "size=64k") != 0) {
    QSKIP(qPrintable(QStringLiteral("tmpfs cannot be mounted here: %1")
                         .arg(QString::fromLocal8Bit(std::strerror(errno)))));
  }
  bool mounted = true;
  // Unmounts on every way out, a failed check included, and before the temporary folder is
  // deleted, since locals are destroyed in reverse order. MNT_DETACH works even while the volume
  // is in use. The flag prevents a second attempt after the unmount below.
  const auto unmount = qScopeGuard([&] {
    if (mounted) ::umount2(nativeOf(volumePath).c_str(), MNT_DETACH);
  });
  // Written after the mount, so the file lies on the new volume and not in the folder beneath it.
  writeFile(volumePath + QStringLiteral("/on-the-volume.txt"), "x\r\n");
  const QString drive =
      QString(QChar::fromLatin1(drives::preferredLetter(nativeOf(volumePath).string()))) +
      QStringLiteral(": [vol]");
  // The announcement comes from the system at its own time, so this runs the event loop and looks
  // again until the entry appears, for five seconds at most.
  QTRY_VERIFY_WITH_TIMEOUT(ui().drvlist->findText(drive) >= 0, 5000);

  ui().drvlist->setDrive(drive);
  QCOMPARE(ui().dirlist->Path(), drive.left(2) + u'\\');
  QCOMPARE(itemsOf(*ui().filelist), QStringList{QStringLiteral("on-the-volume.txt")});

  // Without MNT_DETACH the unmount fails if anything on the volume is still in use, so this also
  // checks that displaying the folder keeps nothing open there.
  QCOMPARE(::umount2(nativeOf(volumePath).c_str(), 0), 0);
  mounted = false;
  QTRY_COMPARE_WITH_TIMEOUT(ui().drvlist->Drive(), QStringLiteral("c:"), 5000);
  QCOMPARE(shownMessages(*dialogs_), QStringList{QStringLiteral("No Disk was found on drive ") +
                                                 drive + QStringLiteral(" |  | none")});
  QCOMPARE(ui().drvlist->findText(drive), -1);
}

QTEST_MAIN(TestDriveList)
#include "test_drive_list.moc"
