#include "support/test_drives.h"

#include <QDir>
#include <QFile>

namespace {

// The root of drive "c:": "/" on POSIX systems, the system drive's root on Windows.
std::filesystem::path rootOfDriveC() {
  return QFile::encodeName(QDir::rootPath()).toStdString();
}

}  // namespace

drives::DriveTable testDriveTable(const QString& folderForDriveD) {
  const std::filesystem::path driveD(QFile::encodeName(folderForDriveD).toStdString());
  return drives::DriveTable({
      {'a', "/nonexistent/test-drive-a", drives::DriveState::noDisk, ""},
      {'c', rootOfDriveC(), drives::DriveState::ready, ""},
      {'d', driveD, drives::DriveState::ready, ""},
      {'e', "/nonexistent/test-drive-e", drives::DriveState::notReady, ""},
  });
}

void ChangingDriveTable::set(drives::DriveTable table) {
  table_ = std::move(table);
  emit changed();
}

drives::DriveTable driveCOnly() {
  return drives::DriveTable({drives::Drive{'c', rootOfDriveC(), drives::DriveState::ready, ""}});
}

QString driveC(const QString& nativePath) {
  return driveCForEngine(nativePath).replace(u'/', u'\\');
}

QString driveCForEngine(const QString& nativePath) {
  const QString clean = QDir::cleanPath(nativePath);
  // A Windows path names its drive itself: "C:/x/a.txt" is "c:/x/a.txt".
  if (clean.size() >= 2 && clean.at(1) == u':') return clean.at(0).toLower() + clean.mid(1);
  return QStringLiteral("c:") + clean;
}
