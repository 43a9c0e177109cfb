/*
 * Converts between QString names and native paths by way of Qt's 8-bit file name encoding, one
 * function for each direction.
 */
#include "filechooser/file_system_names.h"

#include <QFile>

#include "drives/text_paths.h"

namespace chooser {

std::filesystem::path toFsPath(const QString& text) {
  return drives::pathOfSystemText(QFile::encodeName(text).toStdString());
}

QString fromFsPath(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(drives::systemTextOfPath(path)));
}

}  // namespace chooser
