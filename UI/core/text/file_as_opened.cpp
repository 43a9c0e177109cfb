#include "text/file_as_opened.h"

#include <QFile>

#include "failures/runtime_failure.h"

namespace {

[[noreturn]] void unreadable(const QString& name) {
  throw RuntimeFailure(
      QStringLiteral("The file %1 could not be read: %2").arg(name, lastSystemError()));
}

[[noreturn]] void changed(const QString& name, const QString& how) {
  throw RuntimeFailure(
      QStringLiteral("The file %1 changed while it was being read: %2").arg(name, how));
}

bool sameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

FileAsOpened::FileAsOpened(const QFile& file, QString name)
    : file_(file), name_(std::move(name)), writes_(file) {
  // Taken after the ear is on, so that no write falls between the two.
  if (!identityOfOpen(file_, asOpened_)) unreadable(name_);
}

void FileAsOpened::checkUnchanged(qint64 bytesRead) const {
  FileIdentity now;
  if (!identityOfOpen(file_, now)) unreadable(name_);
  if (asOpened_.regular && (now.size != asOpened_.size || bytesRead != asOpened_.size)) {
    changed(name_, QStringLiteral("it held %1 bytes when the run began, %2 bytes were read, "
                                  "and it holds %3 bytes now")
                       .arg(asOpened_.size)
                       .arg(bytesRead)
                       .arg(now.size));
  }
  FileIdentity atPath;
  if (!identityAtPath(file_.fileName(), atPath)) {
    changed(name_, QStringLiteral("it is no longer at its path"));
  }
  if (atPath.volume != asOpened_.volume || atPath.index != asOpened_.index) {
    changed(name_, QStringLiteral("another file has taken its place"));
  }
  // What a pipe or a device gives is written as it is read: only a regular file is held to its
  // content.
  if (!asOpened_.regular) return;
  if (writes_.heard()) changed(name_, QStringLiteral("it was written to"));
  if (!sameTime(now.modified, asOpened_.modified)) {
    changed(name_, QStringLiteral("its modification time changed"));
  }
  // A write whose modification time was put back, where no write notice could be had.
  if (!sameTime(now.changed, asOpened_.changed)) {
    changed(name_, QStringLiteral("its status change time changed"));
  }
}
