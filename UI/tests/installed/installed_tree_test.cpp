// The program as its package installs it, unpacked into a scratch root (RSA_INSTALLED_ROOT) by
// scripts/check-package: the window's key tools on the unpacked engine, found by the real binding
// in the library folder that the program was built for, and the files through which the desktop
// offers the program.
// Not part of ctest, which has no unpacked tree.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "engine/engine_binding.h"
#include "support/test_drives.h"
#include "support/test_files.h"
#include "support/textbook_key.h"
#include "support/window_fixture.h"

namespace {

// The files of this process's address space that are the engine library, from the kernel's map.
QStringList loadedEngineFiles() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return {QStringLiteral("(no /proc/self/maps)")};
  QStringList files;
  for (const QByteArray& line : maps.readAll().split('\n')) {
    const qsizetype slash = line.indexOf('/');
    if (slash < 0 || !line.contains("libencryptdecrypt")) continue;
    const QString file = QString::fromLocal8Bit(line.mid(slash));
    if (!files.contains(file)) files << file;
  }
  return files;
}

}  // namespace

class InstalledTreeTest : public WindowFixture {
  Q_OBJECT

 private slots:
  void initTestCase();
  void keyToolsRunOnTheInstalledEngine();
  void iconIsInstalledInEveryThemeSize();
  void menuEntryStartsTheInstalledProgramWithItsIcon();

 private:
  QString installed(const QString& path) const { return root_ + path; }
  QString root_;
  QString desktopId_ = QStringLiteral(RSA_DESKTOP_ID);
};

void InstalledTreeTest::initTestCase() {
  root_ = QDir(qEnvironmentVariable("RSA_INSTALLED_ROOT")).canonicalPath();
  QVERIFY2(!root_.isEmpty() && QFileInfo(installed(QStringLiteral("/usr/bin/rsa"))).isExecutable(),
           "RSA_INSTALLED_ROOT names no unpacked package with /usr/bin/rsa");
}

void InstalledTreeTest::keyToolsRunOnTheInstalledEngine() {
  QVERIFY2(loadedEngineFiles().isEmpty(), qPrintable(loadedEngineFiles().join(u' ')));
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  textbook::writeKeyFiles(folder.path());
  const QString n = folder.filePath(QStringLiteral("n_out.txt"));
  const QString d = folder.filePath(QStringLiteral("d_out.txt"));

  // The installed program hands the binding its own folder, /usr/bin, and finds the engine in the
  // library folder that it was built for, here under the scratch root, with no LD_LIBRARY_PATH.
  qunsetenv("LD_LIBRARY_PATH");
  EngineBinding engine(QStringLiteral("encryptdecrypt"), installed(QStringLiteral("/usr/bin")),
                       installed(EngineBinding::installedLibraryFolder()));
  openWindow(engine, driveCOnly(), Showing::notShown);
  dialogs_->answer(driveC(folder.filePath(QStringLiteral("pq.txt"))));
  dialogs_->answer(driveC(n));
  QAction* calculateN = window_->findChild<QAction*>(QStringLiteral("mnufilecalculaten"));
  QVERIFY(calculateN != nullptr);
  calculateN->trigger();
  dialogs_->answer(driveC(folder.filePath(QStringLiteral("e.txt"))));
  dialogs_->answer(driveC(folder.filePath(QStringLiteral("pq.txt"))));
  dialogs_->answer(driveC(d));
  QAction* findD = window_->findChild<QAction*>(QStringLiteral("mnufilefinddfrome"));
  QVERIFY(findD != nullptr);
  findD->trigger();
  const QStringList messages = takeMessages(*dialogs_);
  closeWindow();

  const QStringList expected{
      QStringLiteral("n successfully calculated and stored | n calculated | information"),
      QStringLiteral("d successfully calculated and stored | d calculation complete | information"),
  };
  QCOMPARE(messages, expected);
  QCOMPARE(readFile(n).trimmed(), QByteArray::number(textbook::n));
  QCOMPARE(readFile(d).trimmed(), QByteArray::number(textbook::d));
  // The engine that answered is the unpacked one, under its soname: the program's package holds
  // no development link.
  const QStringList loaded = loadedEngineFiles();
  QCOMPARE(loaded.size(), 1);
  QVERIFY2(loaded.first().startsWith(root_ + QStringLiteral("/usr/lib/")),
           qPrintable(loaded.first()));
  QVERIFY2(QFileInfo(loaded.first()).canonicalFilePath() ==
               QFileInfo(installed(QStringLiteral("/usr/lib/") + QStringLiteral(MULTIARCH) +
                                   QStringLiteral("/libencryptdecrypt.so.1")))
                   .canonicalFilePath(),
           qPrintable(loaded.first()));
}

void InstalledTreeTest::iconIsInstalledInEveryThemeSize() {
  const QString theme = installed(QStringLiteral("/usr/share/icons/hicolor/"));
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString path =
        theme + QStringLiteral("%1x%1/apps/").arg(size) + desktopId_ + QStringLiteral(".png");
    const QImage icon(path);
    QVERIFY2(!icon.isNull(), qPrintable(path));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY2(icon.hasAlphaChannel(), qPrintable(path));
    // Drawn, not blank: clear corners, an opaque middle.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(size / 2, size * 3 / 4)), 255);
  }
  const QByteArray scalable =
      readFile(theme + QStringLiteral("scalable/apps/") + desktopId_ + QStringLiteral(".svg"));
  QVERIFY2(scalable.contains("<svg xmlns=\"http://www.w3.org/2000/svg\""), scalable.constData());
}

void InstalledTreeTest::menuEntryStartsTheInstalledProgramWithItsIcon() {
  const QString path = installed(QStringLiteral("/usr/share/applications/") + desktopId_ +
                                 QStringLiteral(".desktop"));
  QVERIFY(QFileInfo::exists(path));
  QSettings entry(path, QSettings::IniFormat);
  entry.beginGroup(QStringLiteral("Desktop Entry"));
  QCOMPARE(entry.value(QStringLiteral("Name")).toString(), QStringLiteral("RSA"));
  // Started by name from the PATH, as /usr/bin/rsa.
  QCOMPARE(entry.value(QStringLiteral("Exec")).toString(), QStringLiteral("rsa"));
  QCOMPARE(entry.value(QStringLiteral("Icon")).toString(), desktopId_);
  const QString metainfo = installed(QStringLiteral("/usr/share/metainfo/") + desktopId_ +
                                     QStringLiteral(".metainfo.xml"));
  QVERIFY(readFile(metainfo).contains("<launchable type=\"desktop-id\">" + desktopId_.toLatin1() +
                                      ".desktop</launchable>"));
}

QTEST_MAIN(InstalledTreeTest)
#include "installed_tree_test.moc"
