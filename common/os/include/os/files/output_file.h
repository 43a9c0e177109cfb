#pragma once
// The output file of a run as the program holds it from the run's start to its end, through a
// descriptor of the C runtime (what a QFile takes): opened without being emptied, locked against
// other runs, emptied, read again apart from its writer, and removed when the run is cancelled.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Opens `path` for writing, created where it is missing, without emptying it. -1 where it cannot
// be opened: with `pipeOrSocket` set where it is a pipe or a socket (which nobody may read: the
// run would wait for ever), otherwise with the system's error text telling why. A terminal does
// not become the process's, and a device's writes wait as they always do.
int openOutputWithoutEmptying(const std::filesystem::path& path, bool& pipeOrSocket);
// Closes a descriptor that no QFile took over.
void closeDescriptor(int descriptor);

// Locks the open file against every other run that locks it so, in this process or another,
// without waiting: false only where another run holds it. A file system that keeps no locks lets
// every run through. The lock is advisory on POSIX systems; on Windows it covers one byte far
// beyond any text, since Windows locks bind the bytes they cover and a lock on the text itself
// would also stop the engine's appends.
bool lockAgainstOtherRuns(int descriptor);

// Empties the open file, which is at its start; false where it cannot, with the system's error
// text telling why.
bool emptyOpenFile(int descriptor);

// Up to `size` bytes from the start of the open file, read through an open of its own, whatever
// its name leads to now. nullopt where there is no such open to be had (no /proc) and where none
// is needed: on Windows the lock holds the file itself under every name it has, and no overlay
// mount shows one file as two.
std::optional<std::string> readOpenFileStart(int descriptor, std::size_t size);

// What became of an output file whose removal was asked for.
enum class Removal {
  removed,
  failed,              // it could not be removed: `why`
  notThere,            // its path leads to another file by now, or to none: it was left alone
  replacedMeanwhile,   // another file took its name during the removal, and both were left
  replacedAndSetAside  // as replacedMeanwhile, the other file left at `setAside`
};
struct RemovalOutcome {
  Removal removal = Removal::notThere;
  std::string why;  // the system's error text
  std::filesystem::path setAside;
};

// Removes the file that `descriptor` holds open, which `path` led to; where `path` is a symbolic
// link the link stays and the file it names goes. Another program may exchange the name with
// another file's at any moment: a file that took the name is never removed.
RemovalOutcome removeOpenFile(const std::filesystem::path& path, int descriptor);

}  // namespace engine
