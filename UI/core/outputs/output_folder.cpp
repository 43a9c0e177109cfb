/*
 * Names folders by drive letter and says where an output typed as a relative path was written.
 * drivePathOf() picks the longest drive root that holds the folder and puts the letter in its
 * place. relativeOutputNote() passes both the output's folder and the working folder through it,
 * so that the two compare in the same form.
 */
#include "outputs/output_folder.h"

#include <QDir>
#include <QFileInfo>

QString drivePathOf(const QString& nativeFolder, const drives::DriveTable& table) {
  const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(nativeFolder));
  const drives::Drive* closest = nullptr;
  // Below any length, so that the root "/", shortened to nothing, can still be chosen.
  qsizetype rootLength = -1;
  for (const drives::Drive& drive : table.drives()) {
    QString root = QDir::cleanPath(QString::fromStdU16String(drive.root.generic_u16string()));
    if (root.endsWith(u'/')) root.chop(1);  // "/" and "c:/" end where their folders begin
    // A root with a drive letter is Windows', whose names ignore letter case.
    const Qt::CaseSensitivity letterCase =
        drives::driveLetterOf(root.toStdString()) != 0 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The character after the root must be a slash: "/home/ann" holds "/home/ann/x" but not
    // "/home/anna".
    const bool holds = folder.startsWith(root, letterCase) &&
                       (folder.size() == root.size() || folder[root.size()] == u'/');
    if (holds && root.size() > rootLength) {
      closest = &drive;
      rootLength = root.size();
    }
  }
  if (closest == nullptr) return QDir::toNativeSeparators(folder);
  // With the root "/home/ann" on drive c, "/home/ann/work" leaves "/work" and becomes "c:\work";
  // the root itself leaves nothing and becomes "c:\".
  const QString below = folder.sliced(rootLength);
  return QChar::fromLatin1(closest->letter) + QStringLiteral(":") +
         (below.isEmpty() ? QStringLiteral("\\") : QString(below).replace(u'/', u'\\'));
}

QString relativeOutputNote(const QString& output, const drives::DriveTable& table) {
  // "\" separates folders as "/" does, and a known drive letter names its folder.
  const QString slashed = QString(output).replace(u'\\', u'/');
  const char letter = drives::driveLetterOf(output.left(2).toStdString());
  if (output.isEmpty() || (letter != 0 && table.find(letter) != nullptr) ||
      !QDir::isRelativePath(slashed)) {
    return {};
  }
  const QString working = QDir::currentPath();
  const QString folder =
      drivePathOf(QFileInfo(QDir::cleanPath(working + u'/' + slashed)).path(), table);
  const QString workingFolder = drivePathOf(working, table);
  if (folder == workingFolder) {
    return QStringLiteral(
               "The output file %1 was written to the folder %2, the program's working folder.")
        .arg(output, folder);
  }
  return QStringLiteral(
             "The output file %1 was written to the folder %2, reached from the program's "
             "working folder %3.")
      .arg(output, folder, workingFolder);
}
