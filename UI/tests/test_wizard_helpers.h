#pragma once
// Small helpers of the wizard tests: files in a temporary folder, their "c:\..." paths, and the
// recording engine's calls.

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>

#include "drives/drive_table.h"
#include "recording_engine.h"

namespace wizardtest {

inline void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
  return file.readAll();
}

// "/tmp/x/a.txt" as the file chooser names it: "c:\tmp\x\a.txt".
inline QString driveC(const QString& nativePath) {
  QString shown = QStringLiteral("c:") + QDir::cleanPath(nativePath);
  return shown.replace(u'/', u'\\');
}

// The same with "/" for "\", as the engine gets it.
inline QString driveCForEngine(const QString& nativePath) {
  return QStringLiteral("c:") + QDir::cleanPath(nativePath);
}

// A machine with drive "c:" only.
inline drives::DriveTable driveCOnly() {
  return drives::DriveTable({drives::Drive{'c', "/", drives::DriveState::ready, ""}});
}

inline QStringList recordedCalls() {
  QStringList calls;
  for (int i = 0; i < recording_call_count(); ++i) calls << QString::fromUtf8(recording_call(i));
  return calls;
}

}  // namespace wizardtest
