#include "filechooser/file_system_names.h"

namespace chooser {

// Names are UTF-16 underneath, as QString is: the lists show every name as it is, those with
// characters that the ANSI code page lacks too, rather than with a "?" in their place.
std::filesystem::path toFsPath(const QString& text) {
  return std::filesystem::path(text.toStdWString());
}

QString fromFsPath(const std::filesystem::path& path) {
  return QString::fromStdWString(path.native());
}

}  // namespace chooser
