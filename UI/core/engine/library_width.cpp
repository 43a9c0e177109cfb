#include "engine/library_width.h"

#include <QFile>
#include <QtEndian>

namespace {

// ELF: the class byte of its identification, 1 for 32-bit files, 2 for 64-bit ones.
int elfWidth(const QByteArray& start) {
  if (!start.startsWith("\x7f"
                        "ELF") ||
      start.size() < 5)
    return 0;
  return start[4] == 1 ? 32 : start[4] == 2 ? 64 : 0;
}

// PE: the machine of the file header that the DOS header's last field leads to.
int peWidth(QFile& file, const QByteArray& start) {
  constexpr qint64 peOffsetField = 0x3c;
  if (!start.startsWith("MZ") || start.size() < peOffsetField + 4) return 0;
  const auto peOffset = qFromLittleEndian<quint32>(start.constData() + peOffsetField);
  if (!file.seek(peOffset)) return 0;
  const QByteArray header = file.read(6);
  if (header.size() < 6 || !header.startsWith(QByteArray("PE\0\0", 4))) return 0;
  switch (qFromLittleEndian<quint16>(header.constData() + 4)) {
    case 0x014c:  // x86
    case 0x01c4:  // ARM (Thumb-2)
      return 32;
    case 0x8664:  // x64
    case 0xaa64:  // ARM64
      return 64;
    default:
      return 0;
  }
}

}  // namespace

int libraryFileWidth(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QByteArray start = file.read(64);
  if (const int width = elfWidth(start); width != 0) return width;
  return peWidth(file, start);
}
