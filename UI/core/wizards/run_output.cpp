#include "wizards/run_output.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "failures/runtime_failure.h"
#include "wizards/run_progress.h"

namespace {

QString systemError() {
  return QString::fromLocal8Bit(std::strerror(errno));
}

[[noreturn]] void notCreated(const QString& typed, const QString& why) {
  throw RuntimeFailure(
      QStringLiteral("The output file %1 could not be created: %2").arg(typed, why));
}

int openWithoutEmptying(const QByteArray& nativeName) {
  int descriptor = -1;
  do {
    descriptor = ::open(nativeName.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

}  // namespace

RunOutput::RunOutput(const QString& typed, const QString& fileName)
    : typed_(typed), nativeName_(QFile::encodeName(fileName)) {
  const int descriptor = openWithoutEmptying(nativeName_);
  if (descriptor < 0) notCreated(typed_, systemError());
  if (!file_.open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered,
                  QFileDevice::AutoCloseHandle)) {
    ::close(descriptor);
    notCreated(typed_, file_.errorString());
  }
  struct stat info {};
  if (fstat(descriptor, &info) != 0) notCreated(typed_, systemError());
  regular_ = S_ISREG(info.st_mode);
  device_ = info.st_dev;
  inode_ = info.st_ino;
  if (!regular_) return;
  // A file system that keeps no locks leaves the run unguarded, as any run was before.
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    throw RuntimeFailure(
        QStringLiteral("The output file %1 is being written by another run").arg(typed_));
  }
  if (ftruncate(descriptor, 0) != 0) notCreated(typed_, systemError());
}

void RunOutput::removeCancelled(const RunCancelled& cancelled) {
  // The file itself, where the path is a symbolic link to it: the run wrote through the link.
  char* const resolved = regular_ ? realpath(nativeName_.constData(), nullptr) : nullptr;
  const QByteArray file = resolved != nullptr ? QByteArray(resolved) : QByteArray();
  std::free(resolved);
  struct stat atPath {};
  const bool stillOurs = !file.isEmpty() && lstat(file.constData(), &atPath) == 0 &&
                         atPath.st_dev == device_ && atPath.st_ino == inode_;
  if (stillOurs && unlink(file.constData()) != 0) {
    throw RunCancelled(
        cancelled.description() +
        QStringLiteral("; the output file %1 could not be removed: %2").arg(typed_, systemError()));
  }
  throw cancelled;
}
