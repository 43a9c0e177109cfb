#include "wizards/wizard_paths.h"

#include <QFile>
#include <system_error>

#include "drives/text_paths.h"
#include "failures/runtime_failure.h"

QString enginePath(QString path) {
  return path.replace(u'\\', u'/');
}

std::filesystem::path nativePath(const QString& path, const drives::DriveTable& table) {
  return drives::resolve(QFile::encodeName(path).toStdString(), table);
}

QString nativeFileName(const QString& path, const drives::DriveTable& table) {
  return QFile::decodeName(
      QByteArray::fromStdString(drives::systemTextOfPath(nativePath(path, table))));
}

void refuseUnnamedOutput(const QString& output) {
  if (output.isEmpty()) {
    throw RuntimeFailure(QStringLiteral("The output file could not be created: no path was given"));
  }
}

void refuseOutputOverInputs(const QString& output, const QList<RunInput>& inputs,
                            const drives::DriveTable& table) {
  if (output.isEmpty()) return;
  const std::filesystem::path outputFile = nativePath(output, table);
  for (const RunInput& input : inputs) {
    std::error_code error;
    if (std::filesystem::equivalent(outputFile, nativePath(input.path, table), error)) {
      throw RuntimeFailure(
          QStringLiteral("The output file %1 is %2 (%3); writing it would destroy that file. "
                         "Choose another output file.")
              .arg(output, input.role, input.path));
    }
  }
}
