#include "support/textbook_key.h"

#include <QDir>

#include "support/test_files.h"

namespace textbook {

void writeKeyFiles(const QString& folder) {
  const QDir dir(folder);
  writeFile(dir.filePath(QStringLiteral("pq.txt")), pqFile);
  writeFile(dir.filePath(QStringLiteral("e.txt")), eFile);
  writeFile(dir.filePath(QStringLiteral("d.txt")), dFile);
  writeFile(dir.filePath(QStringLiteral("n.txt")), nFile);
}

}  // namespace textbook
