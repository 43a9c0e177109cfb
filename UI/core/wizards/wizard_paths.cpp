/*
 * Turns paths as typed into the forms that a run needs and checks them beforehand. enginePath only
 * swaps separators, while nativePath also puts the drive's root from the table in place of the
 * letter, giving the path that the program itself opens. The refuse functions return quietly when
 * nothing is wrong and raise RuntimeFailure otherwise. The check against the inputs must come
 * before a RunOutput is made, as that empties the file.
 */
#include "wizards/wizard_paths.h"

#include <QDir>
#include <system_error>

#include "engine/engine_binding.h"
#include "failures/runtime_failure.h"

QString enginePath(QString path) {
  return path.replace(u'\\', u'/');
}

namespace {

std::filesystem::path pathOfText(QStringView text) {
  return std::filesystem::path(text.toString().toStdU16String());
}

}  // namespace

// drives::resolve's rule, on the text itself: its 8-bit form could not name a file whose name
// the system's 8-bit encoding lacks (outside the ANSI code page on Windows), which the program
// opens by its wide name.
std::filesystem::path nativePath(const QString& path, const drives::DriveTable& table) {
  const QByteArray letter = path.left(2).toLatin1();
  // The test below 128 looks at the original character, since the Latin-1 copy may hold a
  // substitute for it. A path without a drive letter, or with one that the table lacks, leaves
  // this null and is used as it stands, with slashes.
  const drives::Drive* drive = path.size() >= 2 && path[0].unicode() < 128 &&
                                       drives::driveLetterOf(letter.toStdString()) != 0
                                   ? table.find(letter[0])
                                   : nullptr;
  if (drive == nullptr) return pathOfText(QString(path).replace(u'\\', u'/'));
  std::filesystem::path native = drive->root;
  // With a root of /mnt/c, "c:\zeblo\output.txt" becomes /mnt/c/zeblo/output.txt. Splitting leaves
  // no part with a leading slash, which would make /= discard the root; "c:" alone yields the
  // root.
  for (const QString& name : path.sliced(2).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts)) {
    native /= pathOfText(name);
  }
  return native;
}

QString nativeFileName(const QString& path, const drives::DriveTable& table) {
  return QString::fromStdU16String(nativePath(path, table).u16string());
}

void refuseUnnamableForTheEngine(std::initializer_list<const QString*> paths) {
  for (const QString* path : paths) {
    if (!EnginePath(*path).encodable()) throw RuntimeFailure(EngineBinding::notHandedOver(*path));
  }
}

void refuseUnnamedOutput(const QString& output) {
  if (output.isEmpty()) {
    throw RuntimeFailure(QStringLiteral("The output file could not be created: no path was given"));
  }
}

void refuseOutputOnMissingDrive(const QString& output, const drives::DriveTable& table) {
  const char letter = drives::driveLetterOf(output.left(2).toStdString());
  if (letter == 0 || table.find(letter) != nullptr) return;
  std::error_code error;
  // A drive missing from the table leaves "q:\a.txt" as "q:/a.txt", which is accepted if its
  // parent "q:" is a folder. With the error code, a parent that does not exist counts as no folder
  // instead of throwing.
  if (std::filesystem::is_directory(nativePath(output, table).parent_path(), error)) return;
  throw RuntimeFailure(
      QStringLiteral("The output file %1 could not be created: There is no drive %2:")
          .arg(output, QChar::fromLatin1(letter)));
}

void refuseOutputOverInputs(const QString& output, const QList<RunInput>& inputs,
                            const drives::DriveTable& table) {
  if (output.isEmpty()) return;
  const std::filesystem::path outputFile = nativePath(output, table);
  for (const RunInput& input : inputs) {
    std::error_code error;
    // Compares the files and not their names, so a link to the key file is caught too. An output
    // that does not exist yet gives false through the error code, and the loop goes on.
    if (std::filesystem::equivalent(outputFile, nativePath(input.path, table), error)) {
      // The input's own path only where it is spelt otherwise than the output, beyond its
      // separators and "." steps: one file is named once.
      const bool spelledAlike =
          QDir::cleanPath(enginePath(output))
              .compare(QDir::cleanPath(enginePath(input.path)), Qt::CaseInsensitive) == 0;
      // "C:\a\.\key.txt" and "c:/a/key.txt" clean to the same text apart from case, so the role
      // alone is named; an input reached through a link gets its path in brackets.
      const QString role =
          spelledAlike ? input.role : QStringLiteral("%1 (%2)").arg(input.role, input.path);
      throw RuntimeFailure(
          QStringLiteral("The output file %1 is %2; writing it would destroy that file. Choose "
                         "another output file.")
              .arg(output, role));
    }
  }
}
