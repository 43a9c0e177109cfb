#include "support/test_drives.h"

#include <QFile>

drives::DriveTable testDriveTable(const QString& folderForDriveD) {
  const std::filesystem::path driveD(QFile::encodeName(folderForDriveD).toStdString());
  return drives::DriveTable({
      {'a', "/nonexistent/test-drive-a", drives::DriveState::noDisk, ""},
      {'c', "/", drives::DriveState::ready, ""},
      {'d', driveD, drives::DriveState::ready, ""},
      {'e', "/nonexistent/test-drive-e", drives::DriveState::notReady, ""},
  });
}
