// The file chooser: the drive, folder and file lists following each other, the drives that cannot
// be read, and the full path that getfilename composes.

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <memory>
#include <string>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "engine/engine_binding.h"
#include "failures/runtime_failure.h"
#include "filechooser/drive_list.h"
#include "filechooser/file_list.h"
#include "filechooser/folder_list.h"
#include "mainwindow/frmRSA.h"
#include "support/chooser.h"
#include "support/scripted_dialogs.h"
#include "support/test_drives.h"
#include "support/test_files.h"
#include "support/window_fixture.h"

namespace {

QStringList itemsOf(const FolderList& list) {
  QStringList names;
  for (QTreeWidgetItemIterator it(const_cast<FolderList*>(&list)); *it; ++it) {
    names << (*it)->text(0);
  }
  return names;
}

QTreeWidgetItem* folderItem(FolderList& list, const QString& text) {
  for (QTreeWidgetItemIterator it(&list); *it; ++it) {
    if ((*it)->text(0) == text) return *it;
  }
  return nullptr;
}

}  // namespace

class TestFileChooser : public WindowFixture {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void getfilenameComposesTheFullPath_data();
  void getfilenameComposesTheFullPath();
  void getfilenameWithoutSelection_data();
  void getfilenameWithoutSelection();
  void unreadableDriveReturnsToDriveC_data();
  void unreadableDriveReturnsToDriveC();
  void notificationsNestInsideTheSetting();
  void choosingTheChosenDriveRaisesNothing();
  void readableDriveKeepsItsCurrentFolder();
  void folderListShowsAncestorsThenSubfolders();
  void fileListShowsVisibleFilesSorted();
  void namesOutsideAsciiAreShownAndComposed();
  void fileListFollowsItsFolder();
  void fileListFollowsItsFolderRemovedAndMadeAgain();
  void folderListFollowsItsFolder();
  void removedFolderMovesTheListsUp_data();
  void removedFolderMovesTheListsUp();
  void emptyDriveRootListsAsEmpty();
  void userOpensAFolder_data();
  void userOpensAFolder();
  void folderThatCannotBeReadLeavesTheList_data();
  void folderThatCannotBeReadLeavesTheList();

 private:
  std::unique_ptr<QTemporaryDir> cFolder_;
  std::unique_ptr<QTemporaryDir> dFolder_;
  std::unique_ptr<EngineBinding> engine_;
  QString root_;  // the fixture's folder on drive C, as the chooser shows it
};

void TestFileChooser::init() {
  cFolder_ = std::make_unique<QTemporaryDir>();
  dFolder_ = std::make_unique<QTemporaryDir>();
  QVERIFY(cFolder_->isValid() && dFolder_->isValid());
  const QDir c(cFolder_->path());
  QVERIFY(c.mkpath(QStringLiteral("sub/deeper")) && c.mkpath(QStringLiteral(".hiddenfolder")));
  for (const char* name : {"gamma.txt", "alpha.txt", "Beta.txt", ".hidden.txt", "sub/inner.txt"}) {
    writeFile(c.filePath(QString::fromLatin1(name)), "x\r\n");
  }
  const QDir d(dFolder_->path());
  QVERIFY(d.mkpath(QStringLiteral("dsub")));
  writeFile(d.filePath(QStringLiteral("d1.txt")), "x\r\n");
  writeFile(d.filePath(QStringLiteral("dsub/d2.txt")), "x\r\n");
  root_ = driveC(cFolder_->path());

  engine_ = std::make_unique<EngineBinding>(QStringLiteral("recordingengine"),
                                            QStringLiteral(RECORDING_ENGINE_DIR));
  openWindow(*engine_, testDriveTable(dFolder_->path()), Showing::notShown);
}

void TestFileChooser::cleanup() {
  closeWindow();
  engine_.reset();
  dFolder_.reset();
  cFolder_.reset();
}

void TestFileChooser::getfilenameComposesTheFullPath_data() {
  QTest::addColumn<QString>("drive");
  QTest::addColumn<QString>("folder");  // relative to the fixture's folder on C, or a full path
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("expected");  // relative to the fixture's folder on C, or a full path
  QTest::newRow("subfolder") << "c:"
                             << "sub"
                             << "inner.txt"
                             << "sub\\inner.txt";
  QTest::newRow("folder") << "c:"
                          << ""
                          << "Beta.txt"
                          << "Beta.txt";
  QTest::newRow("drive root") << "d:"
                              << "d:\\"
                              << "d1.txt"
                              << "d:\\d1.txt";
  QTest::newRow("folder of another drive") << "d:"
                                           << "d:\\dsub"
                                           << "d2.txt"
                                           << "d:\\dsub\\d2.txt";
}

void TestFileChooser::getfilenameComposesTheFullPath() {
  QFETCH(QString, drive);
  QFETCH(QString, folder);
  QFETCH(QString, file);
  QFETCH(QString, expected);
  const auto full = [this](const QString& path) {
    if (path.startsWith(u"d:")) return path;
    return path.isEmpty() ? root_ : root_ + u'\\' + path;
  };
  ui().drvlist->setDrive(drive);
  ui().dirlist->setPath(full(folder));
  QVERIFY(ui().filelist->selectFileName(file));
  QCOMPARE(window_->getfilename(), full(expected));
  // An unchanged selection hands the same file to the next step.
  QCOMPARE(window_->getfilename(), full(expected));
  QCOMPARE(dialogs_->messages().size(), 0);
}

void TestFileChooser::getfilenameWithoutSelection_data() {
  QTest::addColumn<QString>("moveTo");  // "" right after start-up
  QTest::newRow("after start-up") << "";
  QTest::newRow("after a folder change") << "sub";
  QTest::newRow("after a drive change") << "d:";
}

void TestFileChooser::getfilenameWithoutSelection() {
  QFETCH(QString, moveTo);
  if (!moveTo.isEmpty()) {
    QVERIFY(selectInChooser(*window_, cFolder_->filePath(QStringLiteral("alpha.txt"))));
    if (moveTo == u"d:") {
      ui().drvlist->setDrive(moveTo);
    } else {
      ui().dirlist->setPath(root_ + u'\\' + moveTo);
    }
  }
  QCOMPARE(ui().filelist->ListIndex(), short{-1});
  QCOMPARE(window_->getfilename(), QString());
  QCOMPARE(dialogs_->messages().size(), 1);
  QCOMPARE(describe(dialogs_->messages().first()),
           QStringLiteral("No file was chosen | File not selected | information"));
}

void TestFileChooser::unreadableDriveReturnsToDriveC_data() {
  QTest::addColumn<QString>("drive");
  QTest::addColumn<bool>("byUser");
  QTest::addColumn<QString>("message");
  QTest::newRow("no disk in a:, set by the program")
      << "a:" << false << "No formatted Disket on drive A:";
  QTest::newRow("no disk in a:, picked by the user")
      << "a:" << true << "No formatted Disket on drive A:";
  QTest::newRow("e: not ready, set by the program")
      << "e:" << false << "No Disk was found on drive e:";
  QTest::newRow("e: not ready, picked by the user")
      << "e:" << true << "No Disk was found on drive e:";
}

void TestFileChooser::unreadableDriveReturnsToDriveC() {
  QFETCH(QString, drive);
  QFETCH(bool, byUser);
  QFETCH(QString, message);
  // The current folder of C is the fixture's subfolder, so the way back leads there.
  ui().dirlist->setPath(root_ + QStringLiteral("\\sub"));
  QCOMPARE(ui().drvlist->Drive(), QStringLiteral("c:"));
  if (byUser) {
    ui().drvlist->setCurrentIndex(ui().drvlist->findText(drive));
  } else {
    ui().drvlist->setDrive(drive);
  }
  QCOMPARE(dialogs_->messages().size(), 1);
  QCOMPARE(describe(dialogs_->messages().first()), message + QStringLiteral(" |  | none"));
  QCOMPARE(ui().drvlist->Drive(), QStringLiteral("c:"));
  QCOMPARE(ui().drvlist->currentText(), QStringLiteral("c:"));
  QCOMPARE(ui().dirlist->Path(), root_ + QStringLiteral("\\sub"));
  QCOMPARE(ui().filelist->Path(), root_ + QStringLiteral("\\sub"));
  QCOMPARE(itemsOf(*ui().filelist), QStringList{QStringLiteral("inner.txt")});
}

void TestFileChooser::notificationsNestInsideTheSetting() {
  ui().drvlist->setDrive(QStringLiteral("d:"));
  QCOMPARE(ui().dirlist->Path(), QStringLiteral("d:\\"));
  // Listeners connected after the window's handlers run when those handlers have ended, so their
  // order shows which notification ended first.
  QStringList ended;
  connect(ui().drvlist, &DriveList::changed, this, [&] {
    ended << QStringLiteral("drive %1, files of %2, %3 box")
                 .arg(ui().drvlist->Drive(), ui().filelist->Path())
                 .arg(dialogs_->messages().size());
  });
  connect(ui().dirlist, &FolderList::changed, this, [&] {
    ended << QStringLiteral("folder %1, files of %2")
                 .arg(ui().dirlist->Path(), ui().filelist->Path());
  });
  ui().drvlist->setDrive(QStringLiteral("a:"));
  // All of it ran before the setting returned, the inner notifications first.
  const QStringList expected{
      QStringLiteral("folder c:\\, files of c:\\"),
      QStringLiteral("drive c:, files of c:\\, 1 box"),
      QStringLiteral("drive c:, files of c:\\, 1 box"),
  };
  QCOMPARE(ended, expected);
}

void TestFileChooser::choosingTheChosenDriveRaisesNothing() {
  ui().dirlist->setPath(root_ + QStringLiteral("\\sub"));
  QSignalSpy driveChanges(ui().drvlist, &DriveList::changed);
  QSignalSpy folderChanges(ui().dirlist, &FolderList::changed);
  ui().drvlist->setDrive(QStringLiteral("c:"));
  QCOMPARE(driveChanges.size(), 0);
  QCOMPARE(folderChanges.size(), 0);
  QCOMPARE(ui().dirlist->Path(), root_ + QStringLiteral("\\sub"));
}

void TestFileChooser::readableDriveKeepsItsCurrentFolder() {
  ui().drvlist->setDrive(QStringLiteral("d:"));
  QCOMPARE(ui().dirlist->Path(), QStringLiteral("d:\\"));
  QCOMPARE(ui().filelist->Path(), QStringLiteral("d:\\"));
  QCOMPARE(itemsOf(*ui().filelist), QStringList{QStringLiteral("d1.txt")});
  QCOMPARE(ui().filelist->ListIndex(), short{-1});

  ui().dirlist->setPath(QStringLiteral("d:\\dsub"));
  ui().drvlist->setDrive(QStringLiteral("c:"));
  QCOMPARE(ui().dirlist->Path(), QStringLiteral("c:\\"));
  ui().drvlist->setDrive(QStringLiteral("d:"));
  QCOMPARE(ui().dirlist->Path(), QStringLiteral("d:\\dsub"));
  QCOMPARE(itemsOf(*ui().filelist), QStringList{QStringLiteral("d2.txt")});
  QCOMPARE(dialogs_->messages().size(), 0);
}

void TestFileChooser::folderListShowsAncestorsThenSubfolders() {
  ui().dirlist->setPath(root_ + QStringLiteral("/sub/"));
  QCOMPARE(ui().dirlist->Path(), root_ + QStringLiteral("\\sub"));
  QStringList expected{QStringLiteral("c:\\")};
  expected << QDir(QDir::rootPath()).relativeFilePath(cFolder_->path()).split(u'/');
  expected << QStringLiteral("sub") << QStringLiteral("deeper");
  QCOMPARE(itemsOf(*ui().dirlist), expected);
  QVERIFY(ui().dirlist->currentItem() != nullptr);
  QCOMPARE(ui().dirlist->currentItem()->text(0), QStringLiteral("sub"));
  QCOMPARE(ui().dirlist->currentItem()->childCount(), 1);

  ui().dirlist->setPath(QStringLiteral("c:\\"));
  QCOMPARE(ui().dirlist->topLevelItemCount(), 1);
  QCOMPARE(ui().dirlist->currentItem(), ui().dirlist->topLevelItem(0));
}

// Files created, renamed and removed in the folder on show appear and vanish by themselves, by
// the same rules (hidden files stay out, sorted); the selected file stays selected while it is
// there. A folder left behind is no longer followed.
void TestFileChooser::fileListFollowsItsFolder() {
  ui().dirlist->setPath(root_);
  FileList& files = *ui().filelist;
  QVERIFY(files.selectFileName(QStringLiteral("gamma.txt")));
  const QDir c(cFolder_->path());
  writeFile(c.filePath(QStringLiteral("delta.txt")), "x\r\n");
  writeFile(c.filePath(QStringLiteral(".secret.txt")), "x\r\n");
  QTRY_COMPARE(itemsOf(files), (QStringList{"alpha.txt", "Beta.txt", "delta.txt", "gamma.txt"}));
  QCOMPARE(files.FileName(), QStringLiteral("gamma.txt"));
  QVERIFY(QFile::rename(c.filePath(QStringLiteral("alpha.txt")),
                        c.filePath(QStringLiteral("zeta.txt"))));
  QTRY_COMPARE(itemsOf(files), (QStringList{"Beta.txt", "delta.txt", "gamma.txt", "zeta.txt"}));
  QVERIFY(QFile::remove(c.filePath(QStringLiteral("gamma.txt"))));
  QTRY_COMPARE(itemsOf(files), (QStringList{"Beta.txt", "delta.txt", "zeta.txt"}));
  QCOMPARE(files.ListIndex(), short{-1});

  ui().dirlist->setPath(root_ + QStringLiteral("\\sub"));
  QCOMPARE(itemsOf(files), QStringList{"inner.txt"});
  writeFile(c.filePath(QStringLiteral("omega.txt")), "x\r\n");
  writeFile(c.filePath(QStringLiteral("sub/second.txt")), "x\r\n");
  QTRY_COMPARE(itemsOf(files), (QStringList{"inner.txt", "second.txt"}));
}

// A file list on its own whose folder is removed shows no files, and shows its files again once
// the folder is made anew under the same path (as a script that clears its output folder does).
void TestFileChooser::fileListFollowsItsFolderRemovedAndMadeAgain() {
  const drives::DriveTable table = testDriveTable(dFolder_->path());
  FileList files(table);
  files.setPath(root_ + QStringLiteral("\\sub"));
  QCOMPARE(itemsOf(files), QStringList{"inner.txt"});
  QDir sub(cFolder_->filePath(QStringLiteral("sub")));
  QVERIFY(sub.removeRecursively());
  QTRY_COMPARE(itemsOf(files), QStringList());
  QVERIFY(QDir(cFolder_->path()).mkdir(QStringLiteral("sub")));
  writeFile(sub.filePath(QStringLiteral("again.txt")), "x\r\n");
  QTRY_COMPARE(itemsOf(files), QStringList{"again.txt"});
  writeFile(sub.filePath(QStringLiteral("later.txt")), "x\r\n");
  QTRY_COMPARE(itemsOf(files), (QStringList{"again.txt", "later.txt"}));
}

// Subfolders made, renamed and removed in the folder on show appear and vanish by themselves, by
// the same rules as the files (hidden ones stay out, sorted), with no notification: the folder is
// the same. The entry the user moved to stays current while it is there.
void TestFileChooser::folderListFollowsItsFolder() {
  ui().dirlist->setPath(root_ + QStringLiteral("\\sub"));
  FolderList& folders = *ui().dirlist;
  const QStringList above = itemsOf(folders).mid(0, itemsOf(folders).size() - 1);
  QSignalSpy folderChanges(&folders, &FolderList::changed);
  folders.setCurrentItem(folderItem(folders, QStringLiteral("deeper")));
  QDir sub(cFolder_->filePath(QStringLiteral("sub")));
  QVERIFY(sub.mkdir(QStringLiteral("another")) && sub.mkdir(QStringLiteral(".unseen")));
  QTRY_COMPARE(itemsOf(folders), above + QStringList({"another", "deeper"}));
  QCOMPARE(folders.currentItem()->text(0), QStringLiteral("deeper"));
  QVERIFY(sub.rename(QStringLiteral("another"), QStringLiteral("Zed")));
  QTRY_COMPARE(itemsOf(folders), above + QStringList({"deeper", "Zed"}));
  QCOMPARE(folders.currentItem()->text(0), QStringLiteral("deeper"));
  QVERIFY(QDir(sub.filePath(QStringLiteral("deeper"))).removeRecursively());
  QTRY_COMPARE(itemsOf(folders), above + QStringList{"Zed"});
  // The entry the user was on has gone: the folder on show is current again.
  QCOMPARE(folders.currentItem()->text(0), QStringLiteral("sub"));
  QCOMPARE(folders.Path(), root_ + QStringLiteral("\\sub"));
  QCOMPARE(folderChanges.size(), 0);
  QCOMPARE(dialogs_->messages().size(), 0);
}

void TestFileChooser::removedFolderMovesTheListsUp_data() {
  QTest::addColumn<QString>("removed");   // relative to the fixture's folder
  QTest::addColumn<QString>("expected");  // relative to the fixture's folder
  QTest::addColumn<QStringList>("files");
  QTest::newRow("the folder on show") << "sub/deeper"
                                      << "\\sub" << QStringList{QStringLiteral("inner.txt")};
  QTest::newRow("its parent too") << "sub"
                                  << "" << QStringList{"alpha.txt", "Beta.txt", "gamma.txt"};
}

// The lists move, without a word, to the nearest folder above that is still there, as if the user
// had opened it: the folder list's notification runs, and the file list follows.
void TestFileChooser::removedFolderMovesTheListsUp() {
  QFETCH(QString, removed);
  QFETCH(QString, expected);
  QFETCH(QStringList, files);
#ifdef Q_OS_WIN
  // Wine keeps a folder that a program watches, delete pending, until the watch is closed, and
  // tells neither that watch nor the one of the folder above: the lists cannot hear of it.
  QSKIP("Wine removes a watched folder only once its watch is closed, and tells no watch");
#endif
  ui().dirlist->setPath(root_ + QStringLiteral("\\sub\\deeper"));
  QSignalSpy folderChanges(ui().dirlist, &FolderList::changed);
  QVERIFY(QDir(cFolder_->filePath(removed)).removeRecursively());
  QVERIFY(folderChanges.wait());
  QCOMPARE(ui().dirlist->Path(), root_ + expected);
  QCOMPARE(ui().dirlist->currentItem()->data(0, Qt::DisplayRole).toString(),
           expected.isEmpty() ? QDir(cFolder_->path()).dirName() : QStringLiteral("sub"));
  QCOMPARE(ui().filelist->Path(), root_ + expected);
  QCOMPARE(itemsOf(*ui().filelist), files);
  QCOMPARE(folderChanges.size(), 1);
  QCOMPARE(dialogs_->messages().size(), 0);
  // Still followed where it has moved to.
  QVERIFY(QDir(cFolder_->filePath(removed)).mkpath(QStringLiteral(".")));
  QTRY_VERIFY(itemsOf(*ui().dirlist).contains(removed.section(u'/', -1)));
}

// A drive whose root holds nothing lists as empty, with no message: only a drive that cannot be
// read is "no disk".
void TestFileChooser::emptyDriveRootListsAsEmpty() {
  QTemporaryDir empty;
  QVERIFY(empty.isValid());
  QString root = empty.path();
#ifdef Q_OS_WIN
  // A drive of its own whose root is the empty folder, as subst makes one: the root of a drive
  // lists no "." and ".." entries, so its iteration finds nothing at all.
  wchar_t letter = L'Z';
  while (letter > L'D' && (GetLogicalDrives() >> (letter - L'A') & 1) != 0) --letter;
  const std::wstring device{letter, L':'};
  const std::wstring target = QDir::toNativeSeparators(empty.path()).toStdWString();
  QVERIFY(DefineDosDeviceW(0, device.c_str(), target.c_str()));
  const auto undefine = qScopeGuard([&] {
    DefineDosDeviceW(DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, device.c_str(),
                     target.c_str());
  });
  root = QString::fromStdWString(device) + u'/';
#endif
  closeWindow();
  openWindow(*engine_, testDriveTable(root), Showing::notShown);
  try {
    ui().dirlist->setPath(QStringLiteral("d:\\"));
  } catch (const RuntimeFailure& failure) {
    QFAIL(qPrintable(failure.description()));
  }
  ui().drvlist->setDrive(QStringLiteral("d:"));
  QCOMPARE(dialogs_->messages().size(), 0);
  QCOMPARE(ui().drvlist->Drive(), QStringLiteral("d:"));
  QCOMPARE(ui().dirlist->Path(), QStringLiteral("d:\\"));
  QCOMPARE(itemsOf(*ui().dirlist), QStringList{QStringLiteral("d:\\")});
  QCOMPARE(ui().filelist->Path(), QStringLiteral("d:\\"));
  QCOMPARE(itemsOf(*ui().filelist), QStringList());
  QCOMPARE(ui().filelist->ListIndex(), short{-1});
}

void TestFileChooser::fileListShowsVisibleFilesSorted() {
#ifdef Q_OS_WIN
  // Files that Windows marks hidden or as the system's own stay out of the list too.
  for (const auto& [name, attribute] : {std::pair{"marked-hidden.txt", FILE_ATTRIBUTE_HIDDEN},
                                        std::pair{"marked-system.txt", FILE_ATTRIBUTE_SYSTEM}}) {
    const QString path = QDir::toNativeSeparators(cFolder_->filePath(QString::fromLatin1(name)));
    writeFile(path, "x\r\n");
    const auto wide = reinterpret_cast<const wchar_t*>(path.utf16());
    QVERIFY(SetFileAttributesW(wide, attribute));
    QVERIFY2((GetFileAttributesW(wide) & attribute) != 0, name);
  }
#endif
  ui().dirlist->setPath(root_);
  const QStringList expected{QStringLiteral("alpha.txt"), QStringLiteral("Beta.txt"),
                             QStringLiteral("gamma.txt")};
  QCOMPARE(itemsOf(*ui().filelist), expected);
  QCOMPARE(ui().filelist->ListIndex(), short{-1});
  ui().filelist->setListIndex(1);
  QCOMPARE(ui().filelist->FileName(), QStringLiteral("Beta.txt"));
  QCOMPARE(ui().filelist->ListIndex(), short{1});
}

// "é", "ü", "£" and "€" are in the ANSI code page of Western Windows; the runic letter is in none,
// and a name that holds it is shown as it is all the same.
void TestFileChooser::namesOutsideAsciiAreShownAndComposed() {
  const QString folder = QStringLiteral("cl\u00e9s \u00fc\u00a3\u20ac");
  const QString file = QStringLiteral("chiffr\u00e9 \u00a3.txt");
  const QString rune = QStringLiteral("\u16a0 rune.txt");
  const QDir c(cFolder_->path());
  QVERIFY(c.mkpath(folder + QStringLiteral("/\u00fcber")));
  writeFile(c.filePath(folder + u'/' + file), "x\r\n");
  writeFile(c.filePath(folder + u'/' + rune), "x\r\n");
  ui().dirlist->setPath(root_);
  QVERIFY(itemsOf(*ui().dirlist).contains(folder));
  ui().dirlist->setPath(root_ + u'\\' + folder);
  QCOMPARE(ui().dirlist->Path(), root_ + u'\\' + folder);
  QVERIFY(itemsOf(*ui().dirlist).contains(QStringLiteral("\u00fcber")));
  QCOMPARE(itemsOf(*ui().filelist), (QStringList{file, rune}));
  QVERIFY(ui().filelist->selectFileName(file));
  QCOMPARE(window_->getfilename(), root_ + u'\\' + folder + u'\\' + file);
  QVERIFY(ui().filelist->selectFileName(rune));
  QCOMPARE(window_->getfilename(), root_ + u'\\' + folder + u'\\' + rune);
  QCOMPARE(dialogs_->messages().size(), 0);
}

void TestFileChooser::userOpensAFolder_data() {
  QTest::addColumn<QString>("start");  // relative to the fixture's folder
  QTest::addColumn<QString>("entry");
  QTest::addColumn<bool>("byKeyboard");
  QTest::addColumn<QString>("expected");  // relative to the fixture's folder
  QTest::addColumn<QStringList>("files");
  QTest::newRow("subfolder, double click")
      << ""
      << "sub" << false << "\\sub" << QStringList{QStringLiteral("inner.txt")};
  QTest::newRow("subfolder, Enter") << "\\sub"
                                    << "deeper" << true << "\\sub\\deeper" << QStringList{};
  QTest::newRow("ancestor, double click")
      << "\\sub\\deeper"
      << "sub" << false << "\\sub" << QStringList{QStringLiteral("inner.txt")};
}

void TestFileChooser::userOpensAFolder() {
  QFETCH(QString, start);
  QFETCH(QString, entry);
  QFETCH(bool, byKeyboard);
  QFETCH(QString, expected);
  QFETCH(QStringList, files);
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  ui().dirlist->setPath(root_ + start);
  QSignalSpy folderChanges(ui().dirlist, &FolderList::changed);
  QTreeWidgetItem* item = folderItem(*ui().dirlist, entry);
  QVERIFY(item != nullptr);
  if (byKeyboard) {
    ui().dirlist->setFocus();
    ui().dirlist->setCurrentItem(item);
    QTest::keyClick(ui().dirlist, Qt::Key_Return);
  } else {
    // On the part of the entry that shows: a long name elsewhere makes every entry wider.
    const QPoint centre =
        ui().dirlist->visualItemRect(item).intersected(ui().dirlist->viewport()->rect()).center();
    // A double click follows the press of its first click.
    QTest::mousePress(ui().dirlist->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(ui().dirlist->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(ui().dirlist->viewport(), Qt::LeftButton, {}, centre);
  }
  QTRY_COMPARE(ui().dirlist->Path(), root_ + expected);
  QCOMPARE(folderChanges.size(), 1);
  QCOMPARE(ui().filelist->Path(), root_ + expected);
  QCOMPARE(itemsOf(*ui().filelist), files);
  QCOMPARE(ui().filelist->ListIndex(), short{-1});
}

void TestFileChooser::folderThatCannotBeReadLeavesTheList_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("named");  // what the failure's description names
  QTest::newRow("no disk") << "a:"
                           << "a:";
  QTest::newRow("not ready") << "e:\\"
                             << "e:";
  QTest::newRow("missing folder") << "c:\\no such folder here"
                                  << "no such folder here";
  QTest::newRow("unknown drive") << "q:\\"
                                 << "q:";
}

void TestFileChooser::folderThatCannotBeReadLeavesTheList() {
  QFETCH(QString, path);
  QFETCH(QString, named);
  ui().dirlist->setPath(root_);
  const QStringList before = itemsOf(*ui().dirlist);
  QSignalSpy folderChanges(ui().dirlist, &FolderList::changed);
  try {
    ui().dirlist->setPath(path);
    QFAIL("setting the path did not fail");
  } catch (const RuntimeFailure& failure) {
    QVERIFY2(failure.description().contains(named), qPrintable(failure.description()));
  }
  QCOMPARE(ui().dirlist->Path(), root_);
  QCOMPARE(itemsOf(*ui().dirlist), before);
  QCOMPARE(folderChanges.size(), 0);
}

QTEST_MAIN(TestFileChooser)
#include "test_filechooser.moc"
