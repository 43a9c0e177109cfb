// The end-of-read check of a run's source where the kernel gives no write notices (every inotify
// instance of the user taken): a file saved over at the same size with its modification time put
// back, as cp -p and rsync -t --inplace leave it, is still seen as changed. The check runs in a
// child process as another user (nobody), whose inotify instances it takes all of itself, so that
// no other process of the machine's users goes without.

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "failures/runtime_failure.h"
#include "support/test_files.h"
#include "text/file_as_opened.h"

namespace {

constexpr uid_t nobody = 65534;

// Child exit statuses.
constexpr int seenAsChanged = 0;
constexpr int takenForUnchanged = 1;
constexpr int notSetUp = 2;
constexpr int stillHeard = 3;

// In the child: saves the file over at the same size, its modification time put back, while it
// is "read", and reports what the end-of-read check says.
[[noreturn]] void checkInChild(const QString& path) {
  if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(notSetUp);
  while (::inotify_init1(IN_CLOEXEC) >= 0) {
  }
  QFile source(path);
  if (!source.open(QIODevice::ReadOnly)) ::_exit(notSetUp);
  struct stat before {};
  if (::stat(QFile::encodeName(path).constData(), &before) != 0) ::_exit(notSetUp);
  try {
    const FileAsOpened asOpened(source, path);
    const QByteArray read = source.readAll();
    {
      QFile writer(path);
      if (!writer.open(QIODevice::WriteOnly) || writer.write("NEW TEXT") != 8) ::_exit(notSetUp);
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0) {
      ::_exit(notSetUp);
    }
    try {
      asOpened.checkUnchanged(read.size());
    } catch (const RuntimeFailure& failure) {
      ::_exit(failure.description().endsWith(QStringLiteral("its status change time changed"))
                  ? seenAsChanged
                  : stillHeard);
    }
  } catch (...) {
    ::_exit(notSetUp);
  }
  ::_exit(takenForUnchanged);
}

}  // namespace

class TestFileAsOpened : public QObject {
  Q_OBJECT

 private slots:
  void sameSizeWithItsTimePutBackIsSeenWithoutWriteNotices() {
    if (::geteuid() != 0) QSKIP("the check runs as another user, which needs root");
    QTemporaryDir folder;
    QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0777) == 0);
    const QString path = folder.filePath(QStringLiteral("source.txt"));
    writeFile(path, "old text");
    QVERIFY(::chown(QFile::encodeName(path).constData(), nobody, nobody) == 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) checkInChild(path);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    if (WEXITSTATUS(status) == notSetUp) QSKIP("the child could not be set up as nobody");
    QCOMPARE(WEXITSTATUS(status), seenAsChanged);
    QCOMPARE(readFile(path), QByteArray("NEW TEXT"));
  }
};

QTEST_GUILESS_MAIN(TestFileAsOpened)
#include "test_file_as_opened.moc"
