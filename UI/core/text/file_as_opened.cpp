#include "text/file_as_opened.h"

#include <QFile>

#include "failures/runtime_failure.h"
#include "filechooser/file_system_names.h"
#include "os/errors/system_error_text.h"

namespace {

[[noreturn]] void unreadable(const QString& name) {
  throw RuntimeFailure(QStringLiteral("The file %1 could not be read: %2")
                           .arg(name, QString::fromLocal8Bit(engine::systemErrorText())));
}

[[noreturn]] void changed(const QString& name, const QString& how) {
  throw RuntimeFailure(
      QStringLiteral("The file %1 changed while it was being read: %2").arg(name, how));
}

engine::FileStatus statusOfOpen(const QFile& file, const QString& name) {
  const std::optional<engine::FileStatus> status =
      engine::statusOfDescriptor(file.handle(), engine::Times::read);
  if (!status) unreadable(name);
  return *status;
}

}  // namespace

FileAsOpened::FileAsOpened(const QFile& file, QString name)
    : file_(file),
      name_(std::move(name)),
      writes_(file.handle()),
      // Taken after the ear is on, so that no write falls between the two.
      asOpened_(statusOfOpen(file_, name_)) {}

void FileAsOpened::checkUnchanged(qint64 bytesRead) const {
  const engine::FileStatus now = statusOfOpen(file_, name_);
  if (asOpened_.regular() && (now.size != asOpened_.size || bytesRead != asOpened_.size)) {
    changed(name_, QStringLiteral("it held %1 bytes when the run began, %2 bytes were read, "
                                  "and it holds %3 bytes now")
                       .arg(asOpened_.size)
                       .arg(bytesRead)
                       .arg(now.size));
  }
  const std::optional<engine::FileStatus> atPath =
      engine::statusAt(chooser::toFsPath(file_.fileName()), engine::Times::skipped);
  if (!atPath) changed(name_, QStringLiteral("it is no longer at its path"));
  if (!atPath->sameFileAs(asOpened_)) {
    changed(name_, QStringLiteral("another file has taken its place"));
  }
  // What a pipe or a device gives is written as it is read: only a regular file is held to its
  // content.
  if (!asOpened_.regular()) return;
  if (writes_.heard()) changed(name_, QStringLiteral("it was written to"));
  if (now.modified != asOpened_.modified) {
    changed(name_, QStringLiteral("its modification time changed"));
  }
  // A write whose modification time was put back, where no write notice could be had.
  if (now.changed != asOpened_.changed) {
    changed(name_, QStringLiteral("its status change time changed"));
  }
}
