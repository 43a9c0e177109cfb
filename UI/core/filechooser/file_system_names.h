#pragma once
// The names that the file chooser shows and the native names of the file system, both ways.

#include <QString>
#include <filesystem>

namespace chooser {

std::filesystem::path toFsPath(const QString& text);
QString fromFsPath(const std::filesystem::path& path);

}  // namespace chooser
