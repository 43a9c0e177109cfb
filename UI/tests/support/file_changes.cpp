#include "support/file_changes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <QTest>
#include <cstdio>
#include <ctime>
#include <memory>
#include <utility>

#include "support/test_files.h"

namespace {

const char* fileChangeName(FileChange change) {
  switch (change) {
    case FileChange::cutToHalf:
      return "cut to half";
    case FileChange::emptied:
      return "emptied";
    case FileChange::grown:
      return "grown";
    case FileChange::replaced:
      return "replaced by a copy";
    case FileChange::removed:
      return "removed";
    case FileChange::savedOver:
      return "saved over at the same size";
    case FileChange::touched:
      return "touched";
  }
  return "?";
}

// Each letter's case swapped and each digit one up (9 to 0): other bytes, as many.
QByteArray otherBytes(QByteArray bytes) {
  for (char& byte : bytes) {
    if (byte >= '0' && byte <= '9') {
      byte = static_cast<char>('0' + (byte - '0' + 1) % 10);
    } else if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) {
      byte = static_cast<char>(byte ^ 0x20);
    }
  }
  return bytes;
}

void changeFile(const QString& path, FileChange change) {
  const QByteArray bytes = readFile(path);
  switch (change) {
    case FileChange::cutToHalf:
      QVERIFY(QFile::resize(path, bytes.size() / 2));
      return;
    case FileChange::emptied:
      QVERIFY(QFile::resize(path, 0));
      return;
    case FileChange::grown: {
      QFile file(path);
      QVERIFY(file.open(QIODevice::Append));
      QCOMPARE(file.write(bytes), bytes.size());
      return;
    }
    case FileChange::replaced: {
      const QString copy = path + QStringLiteral(".copy");
      writeFile(copy, bytes);
      QVERIFY(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) ==
              0);
      return;
    }
    case FileChange::removed:
      QVERIFY(QFile::remove(path));
      return;
    case FileChange::savedOver:
      writeFile(path, otherBytes(bytes));
      return;
    case FileChange::touched: {
      // Both times, as `touch` sets them: the kernel then tells of no write.
      const timespec anHourAgo[2]{{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
      QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), anHourAgo, 0), 0);
      return;
    }
  }
}

}  // namespace

void addFileChangeRows() {
  QTest::addColumn<FileChange>("change");
  for (const FileChange change :
       {FileChange::cutToHalf, FileChange::emptied, FileChange::grown, FileChange::replaced,
        FileChange::removed, FileChange::savedOver, FileChange::touched}) {
    QTest::newRow(fileChangeName(change)) << change;
  }
}

QString describedChange(FileChange change) {
  switch (change) {
    case FileChange::replaced:
      return QStringLiteral("another file has taken its place");
    case FileChange::removed:
      return QStringLiteral("it is no longer at its path");
    case FileChange::savedOver:
      return QStringLiteral("it was written to");
    case FileChange::touched:
      return QStringLiteral("its modification time changed");
    case FileChange::cutToHalf:
    case FileChange::emptied:
    case FileChange::grown:
      break;
  }
  return {};
}

RunProgress changingAtStep(int step, const QString& path, FileChange change) {
  return actingAtStep(step, [path, change] { changeFile(path, change); });
}

RunProgress actingAtStep(int step, std::function<void()> act) {
  RunProgress progress;
  progress.interval = std::chrono::milliseconds(0);
  progress.cancelRequested = [steps = std::make_shared<int>(0), step, act = std::move(act)] {
    if (++*steps == step) act();
    return false;
  };
  return progress;
}
