#pragma once
// What tells one file from another and a file from itself changed: its volume and index (on POSIX
// systems its device and inode), whether it is a regular file, its size, its modification time and
// its status change time, taken from an open file or from a path.

#include <QString>
#include <cstdint>
#include <ctime>

class QFile;

struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool regular = false;  // only a regular file has a size to hold it to
  qint64 size = 0;
  timespec modified{};
  // The status change time: moved by every write and by every setting of the other times, and
  // set back by no one but the system's clock (cp -p and rsync -t put the modification time back).
  timespec changed{};
};

// false when the system cannot tell; lastSystemError() then says why.
bool identityOfOpen(const QFile& file, FileIdentity& identity);
bool identityAtPath(const QString& path, FileIdentity& identity);

// The system's description of why its last call failed, for the failure texts.
QString lastSystemError();
