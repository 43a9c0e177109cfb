/*
 * Gathers lines from the device's blocks. readLine looks for a carriage return from the block's
 * current position, and take appends the bytes before it and moves the position on; a line that
 * spans blocks grows over several fills.
 */
#include "text/line_reader.h"

LineReader::LineReader(QIODevice& device, QString name, qsizetype blockSize, qsizetype longestLine,
                       const FileAsOpened* asOpened)
    : blocks_(device, std::move(name), blockSize, asOpened), longestLine_(longestLine) {}

bool LineReader::take(QByteArray& line, qsizetype end) {
  qsizetype length = end - blocks_.position;
  bool cut = false;
  if (longestLine_ >= 0 && line.size() + length > longestLine_) {
    // With a limit of 10 and 8 bytes held, 5 more would make 13, so 3 are taken: the line ends at
    // 11, visibly too long.
    length = longestLine_ + 1 - line.size();
    cut = true;
  }
  line.append(QByteArrayView(blocks_.block).sliced(blocks_.position, length));
  blocks_.position += length;
  return cut;
}

bool LineReader::readLine(QByteArray& line) {
  line.clear();
  bool any = false;
  for (;;) {
    // At the end of the device, `any` tells an unterminated last line from no line at all.
    if (blocks_.walked() && !blocks_.fill()) return any;
    any = true;
    const qsizetype end = blocks_.block.indexOf('\r', blocks_.position);
    if (end < 0) {
      if (take(line, blocks_.block.size())) return true;
      continue;
    }
    if (take(line, end)) return true;
    blocks_.position = end + 1;
    // The line feed of a CR LF may stand at the start of the next block.
    if (blocks_.walked() && !blocks_.fill()) return true;
    if (blocks_.block[blocks_.position] == '\n') ++blocks_.position;
    return true;
  }
}
