#pragma once
// Lines of a text file as the wizards read them: a line ends at CR or at CR LF, and the
// terminator is not part of it. A line feed that does not follow a carriage return is an ordinary
// byte of the line. A last line without a terminator is still a line; an empty file has none.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "text/block_reader.h"

class QIODevice;

// Reads the lines of a device one after another, in large blocks.
class LineReader {
 public:
  static constexpr qsizetype defaultBlockSize = BlockReader::defaultBlockSize;
  static constexpr qsizetype anyLength = -1;

  // `name` names the device in failure descriptions (the file's path as the user chose it). A line
  // longer than `longestLine` characters is cut after its first longestLine + 1, so that a file
  // without a carriage return is never read whole: the caller sees the overlong line and stops.
  // `asOpened`, where given, is checked at the end of the device (see BlockReader).
  explicit LineReader(QIODevice& device, QString name = {}, qsizetype blockSize = defaultBlockSize,
                      qsizetype longestLine = anyLength, const FileAsOpened* asOpened = nullptr);

  // The next line into `line`; false at the end of the device. A read error raises
  // RuntimeFailure.
  bool readLine(QByteArray& line);

  // Bytes of the device taken by the lines read so far, their terminators included.
  qint64 consumed() const { return blocks_.consumed(); }

 private:
  // Appends the block's bytes from its position up to `end` to `line`, up to the cut; true when
  // the line was cut.
  bool take(QByteArray& line, qsizetype end);

  BlockReader blocks_;
  qsizetype longestLine_;
};
