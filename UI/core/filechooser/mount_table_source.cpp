/*
 * Passes the open mount table to readDrives for each read(), and turns the notifier's exception
 * event on that table into changed(). When the table did not open there is no notifier, and read()
 * still works from the same members.
 */
#include "filechooser/mount_table_source.h"

#include <QSocketNotifier>

MountTableSource::MountTableSource(std::vector<std::string> folders, QObject* parent)
    : DriveTableSource(parent), folders_(std::move(folders)) {
  if (!table_.opened()) return;
  notifier_ = new QSocketNotifier(table_.native(), QSocketNotifier::Exception, this);
  connect(notifier_, &QSocketNotifier::activated, this, &DriveTableSource::changed);
}

drives::DriveTable MountTableSource::read() const {
  return drives::readDrives(table_, folders_);
}

std::unique_ptr<DriveTableSource> machineDriveSource() {
  return std::make_unique<MountTableSource>();
}
