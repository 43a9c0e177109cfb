#pragma once
// The paths that the file chooser shows ("c:\", "c:\tmp\notes") and their native folders.

#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>

#include "drives/drive_table.h"
#include "filechooser/file_system_names.h"

namespace chooser {

// A folder on a drive: the letter and the folders below the drive's root, outermost first.
struct ChooserPath {
  char letter = 'c';
  QStringList folders;

  // "c:\" for a drive root, else "c:\tmp\notes", never with a "\" at its end.
  QString text() const;
  // The path of the folder `levels` steps down from the root (0 is the root itself).
  ChooserPath ancestor(qsizetype levels) const;
  bool operator==(const ChooserPath&) const = default;
};

// "x:\a\b" or "x:/a/b" (any mix of separators, "." and ".." resolved): nullopt unless the text
// begins with a letter, a colon and a separator.
std::optional<ChooserPath> parseFullPath(const QString& text);

// The letter of a drive list text ("d:" or "d: [label]"), or 0 when the text is not one.
char driveLetterOfDriveText(const QString& text);

// The drive of `letter` when it can be read; RuntimeFailure naming the drive otherwise.
const drives::Drive& readableDrive(const drives::DriveTable& table, char letter);

std::filesystem::path nativePath(const ChooserPath& path, const drives::Drive& drive);

enum class EntryKind { folders, files };

// The names of the folders or of the regular files in `folder`, sorted as Windows sorts them
// (letter case ignored). Names beginning with "." are left out, and so are files the system marks
// hidden (os/files/folder_entries.h).
// RuntimeFailure when the folder cannot be read.
QStringList visibleEntries(const std::filesystem::path& folder, EntryKind kind);

}  // namespace chooser
