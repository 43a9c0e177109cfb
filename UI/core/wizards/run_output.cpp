#include "wizards/run_output.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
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

const QString notAFile = QStringLiteral("it is a pipe or a socket, not a file");

// Without waiting: a FIFO that nobody reads would hold the open until someone did, and with it
// the run and the window; it fails at once instead (ENXIO), as a socket does. A terminal does not
// become the program's.
int openWithoutEmptying(const QByteArray& nativeName) {
  int descriptor = -1;
  do {
    descriptor = ::open(nativeName.constData(),
                        O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

bool isPipeOrSocket(mode_t mode) {
  return S_ISFIFO(mode) || S_ISSOCK(mode);
}

bool sameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// A name in `file`'s folder that nothing else uses, for the file while it is being removed.
QByteArray privateNameBeside(const QByteArray& file) {
  static std::atomic<unsigned> counter{0};
  const qsizetype slash = file.lastIndexOf('/');
  return file.left(slash + 1) + ".rsa-cancelled-" + QByteArray::number(::getpid()) + "-" +
         QByteArray::number(counter++);
}

// Renames `from` to `to` unless something is at `to`.
bool renameWithoutReplacing(const QByteArray& from, const QByteArray& to) {
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  // A file system that cannot refuse to replace: the private name is this process's alone.
  struct stat there {};
  return errno == EINVAL && ::lstat(to.constData(), &there) != 0 && errno == ENOENT &&
         ::rename(from.constData(), to.constData()) == 0;
}

// Removes the file that `descriptor` holds open, which the name `nativeName` led to, and tells
// what to add to the description: that it was removed, that it could not be, or "" where the name
// leads to another file by now.
QString removeHeldFile(const QString& typed, const QByteArray& nativeName, int descriptor) {
  // The file itself, where the path is a symbolic link to it: the run wrote through the link.
  char* const resolved = realpath(nativeName.constData(), nullptr);
  const QByteArray file = resolved != nullptr ? QByteArray(resolved) : QByteArray();
  std::free(resolved);
  struct stat held {};
  struct stat found {};
  if (file.isEmpty() || ::fstat(descriptor, &held) != 0 || ::lstat(file.constData(), &found) != 0 ||
      !sameFile(found, held)) {
    return {};  // the name leads to another file by now, or to none
  }
  // Another program may exchange the name with another file's at any moment, so the file is first
  // moved to a name of its own in the same folder, checked there and only then removed: a file
  // that took the name meanwhile is moved back, never removed.
  const QByteArray aside = privateNameBeside(file);
  if (!renameWithoutReplacing(file, aside)) {
    return QStringLiteral("; the output file %1 could not be removed: %2")
        .arg(typed, systemError());
  }
  if (::lstat(aside.constData(), &found) == 0 && sameFile(found, held)) {
    if (::unlink(aside.constData()) == 0) {
      return QStringLiteral("; the output file %1 was removed").arg(typed);
    }
    const QString why = systemError();
    renameWithoutReplacing(aside, file);
    return QStringLiteral("; the output file %1 could not be removed: %2").arg(typed, why);
  }
  if (renameWithoutReplacing(aside, file)) {
    return QStringLiteral("; the output file %1 was left: another file took its name meanwhile")
        .arg(typed);
  }
  return QStringLiteral(
             "; the output file %1 was left: another file took its name meanwhile and was left "
             "as %2")
      .arg(typed, QFile::decodeName(aside));
}

}  // namespace

RunOutput::RunOutput(const QString& typed, const QString& fileName)
    : typed_(typed), nativeName_(QFile::encodeName(fileName)) {
  const int descriptor = openWithoutEmptying(nativeName_);
  struct stat atPath {};
  if (descriptor < 0 && errno == ENXIO && ::stat(nativeName_.constData(), &atPath) == 0 &&
      isPipeOrSocket(atPath.st_mode)) {
    notCreated(typed_, notAFile);
  }
  if (descriptor < 0) notCreated(typed_, systemError());
  struct stat opened {};
  if (::fstat(descriptor, &opened) == 0 && isPipeOrSocket(opened.st_mode)) {
    ::close(descriptor);
    notCreated(typed_, notAFile);
  }
  // A device is written as it was before: its writes may wait.
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(descriptor);
    notCreated(typed_, systemError());
  }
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

void RunOutput::checkFirstAppend() const {
  if (!regular_) return;
  // Read through a descriptor of its own on the held file, whatever its name leads to now. One
  // token of the largest key has under 20,000 digits.
  const QByteArray self = "/proc/self/fd/" + QByteArray::number(file_.handle());
  const int reader = ::open(self.constData(), O_RDONLY | O_CLOEXEC);
  if (reader < 0) return;  // no /proc: the engine's checks stand alone
  QByteArray held(32 * 1024, '\0');
  const ssize_t got = ::pread(reader, held.data(), static_cast<std::size_t>(held.size()), 0);
  ::close(reader);
  if (got < 0) return;
  held.resize(got);
  const qsizetype digits =
      std::find_if(held.cbegin(), held.cend(), [](char c) { return c < '0' || c > '9'; }) -
      held.cbegin();
  const bool oneToken = digits > 0 && digits + 1 == held.size() && held.endsWith('+');
  // Empty where a stand-in for the engine writes nothing.
  if (!oneToken && held != "\r\n" && !held.isEmpty()) {
    throw RuntimeFailure(
        QStringLiteral("The output file %1 was written to by another program as the run began")
            .arg(typed_));
  }
}

void RunOutput::removeCancelled(const RunCancelled& cancelled) {
  const QString left = regular_ ? removeHeldFile(typed_, nativeName_, file_.handle()) : QString();
  if (!left.isEmpty()) throw RunCancelled(cancelled.description() + left);
  throw cancelled;
}
