/*
 * Turns typed text into a drive letter plus a list of folders, and that into a native folder whose
 * entries can be listed. A typed path goes through parseFullPath, its letter through
 * readableDrive, and both results through nativePath, whose folder visibleEntries reads. Text that
 * is not a path gives nullopt or 0, while a drive or folder that cannot be read raises
 * RuntimeFailure with a message fit to show.
 */
#include "filechooser/chooser_paths.h"

#include <QFileInfo>
#include <algorithm>
#include <system_error>

#include "failures/runtime_failure.h"
#include "os/files/folder_entries.h"

namespace chooser {

namespace {

QString driveName(char letter) {
  return QString(QChar::fromLatin1(letter)) + u':';
}

bool isSeparator(QChar c) {
  return c == u'\\' || c == u'/';
}

}  // namespace

QString ChooserPath::text() const {
  return driveName(letter) + u'\\' + folders.join(u'\\');
}

// `levels` must not be negative; a number past the depth gives the whole path, so for "c:\a\b" 1
// gives "c:\a" and 5 gives "c:\a\b".
ChooserPath ChooserPath::ancestor(qsizetype levels) const {
  return {letter, folders.first(std::min(levels, folders.size()))};
}

std::optional<ChooserPath> parseFullPath(const QString& text) {
  if (text.size() < 3 || text[1] != u':' || !isSeparator(text[2])) return std::nullopt;
  const char letter = drives::driveLetterOf(text.left(2).toStdString());
  if (letter == 0) return std::nullopt;
  ChooserPath path{letter, {}};
  // Skipping empty parts drops doubled and closing separators: "c:/tmp//../notes/" splits into
  // "tmp", ".." and "notes", and ends as "c:\notes".
  const QStringList parts = text.mid(2).replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    if (part == u".") continue;
    if (part == u"..") {
      // At the root ".." has nothing to remove and is ignored, so "c:\..\a" is "c:\a".
      if (!path.folders.isEmpty()) path.folders.removeLast();
      continue;
    }
    path.folders << part;
  }
  return path;
}

char driveLetterOfDriveText(const QString& text) {
  if (text.size() < 2 || text[1] != u':') return 0;
  // A blank must follow the colon: "d: [label]" passes, while "d:\tmp" is a path and gives 0.
  if (text.size() > 2 && !text[2].isSpace()) return 0;
  return drives::driveLetterOf(text.left(2).toStdString());
}

const drives::Drive& readableDrive(const drives::DriveTable& table, char letter) {
  const drives::Drive* drive = table.find(letter);
  if (drive == nullptr) {
    throw RuntimeFailure(QStringLiteral("Drive %1 does not exist").arg(driveName(letter)));
  }
  switch (drive->state) {
    case drives::DriveState::notReady:
      throw RuntimeFailure(QStringLiteral("Drive %1 is not ready").arg(driveName(letter)));
    case drives::DriveState::noDisk:
      throw RuntimeFailure(QStringLiteral("There is no disk in drive %1").arg(driveName(letter)));
    case drives::DriveState::ready:
      break;
  }
  return *drive;
}

// The path's own letter is not looked at, so `drive` must be the drive of that letter. With a root
// of /media/stick, "d:\a\b" becomes /media/stick/a/b.
std::filesystem::path nativePath(const ChooserPath& path, const drives::Drive& drive) {
  std::filesystem::path native = drive.root;
  for (const QString& folder : path.folders) native /= toFsPath(folder);
  return native;
}

QStringList visibleEntries(const std::filesystem::path& folder, EntryKind kind) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  // The root of a drive holds no "." or ".." entries, so the iteration of an empty one finds
  // nothing at all, which Windows' C runtime reports as "no such file": a folder that is there
  // and holds nothing is empty, not missing.
  // (Qt's look at the folder, which knows drive roots on Windows, as the C runtime's stat does
  // not.)
  if (error == std::errc::no_such_file_or_directory && QFileInfo(fromFsPath(folder)).isDir()) {
    return {};
  }
  if (error) {
    throw RuntimeFailure(QStringLiteral("The folder %1 cannot be read: %2")
                             .arg(fromFsPath(folder), QString::fromLocal8Bit(error.message())));
  }
  QStringList names;
  for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const QString name = fromFsPath(entries->path().filename());
    if (name.startsWith(u'.')) continue;
    std::error_code statusError;
    // A symbolic link counts as what it points to.
    const auto status = entries->status(statusError);
    // One entry whose status cannot be read is passed over, rather than failing the whole list.
    if (statusError) continue;
    const bool wanted = kind == EntryKind::folders ? std::filesystem::is_directory(status)
                                                   : std::filesystem::is_regular_file(status) &&
                                                         !engine::markedHidden(*entries);
    if (wanted) names << name;
  }
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int folded = a.compare(b, Qt::CaseInsensitive);
    // Names that differ only in case compare as equal when folded; the exact comparison then gives
    // them a fixed order, "A" before "a", whatever order the disk returns.
    return folded != 0 ? folded < 0 : a < b;
  });
  return names;
}

}  // namespace chooser
