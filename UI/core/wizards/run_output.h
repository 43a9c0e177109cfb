#pragma once
// The output file of a run, held from the run's start to its end. It is opened without being
// emptied, locked, and only then emptied, so that a second run to the same file, in this program
// or in another instance of it, fails before it empties the file instead of mixing its output
// with the first run's. The lock is advisory: it keeps out other runs, not other programs, and
// not the engine, which appends to the cipher file through descriptors of its own.

#include <QFile>
#include <QString>
#include <filesystem>

class RunCancelled;

class RunOutput {
 public:
  // Creates or empties the output file: `typed` as the user typed it, which names it in failure
  // descriptions, at its native path `fileName`. Raises RuntimeFailure when it cannot be created,
  // or when another run is writing it, or at once when it is a pipe or a socket (which nobody
  // may read: the run would wait for ever). A device is written as it is, neither locked nor
  // emptied.
  RunOutput(const QString& typed, const QString& fileName);

  // The open file, for a run that writes the output itself. Closing it lets go of the lock.
  QFile& file() { return file_; }

  // For a run whose output the engine appends to: called after the engine's first append, raises
  // RuntimeFailure, naming the file, where it holds more than that append alone (one token and
  // its "+", or a line break). The lock keeps out other runs only where they reach the same file:
  // an overlay mount shows a file of its upper folder as another (the merged view), and any other
  // program may write; an append of theirs between the emptying and the engine's first append
  // would otherwise begin the run, which the engine then guards from that size on.
  void checkFirstAppend() const;

  // Ends a cancelled run: removes the output file, which the run emptied at its start and filled
  // only in part, while the lock still keeps other runs from it, and raises `cancelled` again. A
  // symbolic link that the run wrote through stays, the file it names goes. A path that names
  // another file by now, and a device, are left alone; a file that cannot be removed, or that
  // another file replaced during the removal, is named in the description raised and left.
  [[noreturn]] void removeCancelled(const RunCancelled& cancelled);

 private:
  QString typed_;
  std::filesystem::path path_;
  QFile file_;
  bool regular_ = false;
};
