/*
 * Fills a FileIdentity from POSIX stat data, taken by descriptor for an open file or by path for a
 * name, with one conversion shared by both.
 */
#include "text/file_identity.h"

#include <sys/stat.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace {

FileIdentity identityOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev),
          static_cast<std::uint64_t>(info.st_ino),
          S_ISREG(info.st_mode),
          static_cast<qint64>(info.st_size),
          info.st_mtim,
          info.st_ctim};
}

}  // namespace

bool identityOfOpen(const QFile& file, FileIdentity& identity) {
  struct stat info {};
  if (fstat(file.handle(), &info) != 0) return false;
  identity = identityOf(info);
  return true;
}

bool identityAtPath(const QString& path, FileIdentity& identity) {
  struct stat info {};
  if (stat(QFile::encodeName(path).constData(), &info) != 0) return false;
  identity = identityOf(info);
  return true;
}

// Reads errno, so call it straight after the failed call, before another one overwrites the value.
QString lastSystemError() {
  return QString::fromLocal8Bit(std::strerror(errno));
}
