#pragma once
// A file that a run reads from start to end, as it was when the run opened it: its identity, its
// modification time and, for a regular file, its size, with an ear for writes to it. Without a
// look at the end, a file truncated, grown, replaced or saved over in place under the run would
// give a result made of part of it, or of two versions of it, taken for the whole.

#include <QString>

#include "os/files/file_status.h"
#include "os/notices/write_notice.h"

class QFile;

class FileAsOpened {
 public:
  // `file` is open for reading and stays open while this lives; `name` names it in failure
  // descriptions (its path as the user chose it). A file whose identity cannot be taken raises
  // RuntimeFailure.
  FileAsOpened(const QFile& file, QString name);

  // Raises RuntimeFailure, naming the file, unless the read took as many bytes as the file held
  // when it was opened (`bytesRead`), the open file still holds as many, the file now at its path
  // is the one opened, nothing has written to it and its modification and status change times
  // are the ones it had (a `touch` also counts as a change, and a write whose modification time
  // was put back shows in the change time even where no write notice could be had). Two status
  // calls and one look at the write notices. Out of reach, on every file system: a writer that
  // had the file mapped for writing, with pages it had already written, before the run opened it:
  // its further writes to those pages raise no notice and move no time until the system writes
  // them back (on tmpfs, never).
  void checkUnchanged(qint64 bytesRead) const;

 private:
  const QFile& file_;
  QString name_;
  engine::WriteNotice writes_;
  engine::FileStatus asOpened_;
};
