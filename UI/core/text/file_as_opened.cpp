#include "text/file_as_opened.h"

#include <sys/stat.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "failures/runtime_failure.h"

namespace {

[[noreturn]] void unreadable(const QString& name) {
  throw RuntimeFailure(QStringLiteral("The file %1 could not be read: %2")
                           .arg(name, QString::fromLocal8Bit(std::strerror(errno))));
}

[[noreturn]] void changed(const QString& name, const QString& how) {
  throw RuntimeFailure(
      QStringLiteral("The file %1 changed while it was being read: %2").arg(name, how));
}

}  // namespace

FileAsOpened::FileAsOpened(const QFile& file, QString name)
    : file_(file), name_(std::move(name)), writes_(file) {
  // Taken after the ear is on, so that no write falls between the two.
  struct stat info {};
  if (fstat(file_.handle(), &info) != 0) unreadable(name_);
  device_ = info.st_dev;
  inode_ = info.st_ino;
  regular_ = S_ISREG(info.st_mode);
  size_ = static_cast<qint64>(info.st_size);
  modified_ = info.st_mtim;
}

void FileAsOpened::checkUnchanged(qint64 bytesRead) const {
  struct stat opened {};
  if (fstat(file_.handle(), &opened) != 0) unreadable(name_);
  if (regular_) {
    const auto sizeNow = static_cast<qint64>(opened.st_size);
    if (sizeNow != size_ || bytesRead != size_) {
      changed(name_, QStringLiteral("it held %1 bytes when the run began, %2 bytes were read, "
                                    "and it holds %3 bytes now")
                         .arg(size_)
                         .arg(bytesRead)
                         .arg(sizeNow));
    }
  }
  struct stat atPath {};
  if (stat(QFile::encodeName(file_.fileName()).constData(), &atPath) != 0) {
    changed(name_, QStringLiteral("it is no longer at its path"));
  }
  if (atPath.st_dev != device_ || atPath.st_ino != inode_) {
    changed(name_, QStringLiteral("another file has taken its place"));
  }
  // What a pipe or a device gives is written as it is read: only a regular file is held to its
  // content.
  if (!regular_) return;
  if (writes_.heard()) changed(name_, QStringLiteral("it was written to"));
  if (opened.st_mtim.tv_sec != modified_.tv_sec || opened.st_mtim.tv_nsec != modified_.tv_nsec) {
    changed(name_, QStringLiteral("its modification time changed"));
  }
}
