/*
 * Reports drive changes from two sources through the one signal changed(): a notifier on the open
 * mount table and a filter on native window messages. Neither carries the new drives, so a
 * listener calls read() for them. If the mount table did not open, the filter alone remains.
 */
#include "filechooser/machine_drive_source.h"

#include <QCoreApplication>
#include <QSocketNotifier>

MachineDriveSource::MachineDriveSource(std::vector<std::string> folders, QObject* parent)
    : DriveTableSource(parent), folders_(std::move(folders)) {
  // Without an application (a test of the table alone) no window system sends messages.
  if (QCoreApplication* application = QCoreApplication::instance()) {
    application->installNativeEventFilter(this);
  }
  if (!table_.opened()) return;
  notifier_ = new QSocketNotifier(table_.native(), QSocketNotifier::Exception, this);
  connect(notifier_, &QSocketNotifier::activated, this, &DriveTableSource::changed);
}

MachineDriveSource::~MachineDriveSource() {
  if (QCoreApplication* application = QCoreApplication::instance()) {
    application->removeNativeEventFilter(this);
  }
}

drives::DriveTable MachineDriveSource::read() const {
  return drives::readDrives(table_, folders_);
}

bool MachineDriveSource::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type == "windows_generic_MSG" && drives::isDriveChangeMessage(message)) emit changed();
  // False lets the message travel on to Qt and the other filters; this one only listens.
  return false;
}

std::unique_ptr<DriveTableSource> machineDriveSource() {
  return std::make_unique<MachineDriveSource>();
}
