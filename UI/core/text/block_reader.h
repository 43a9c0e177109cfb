#pragma once
// A device read in large blocks, for readers that walk its bytes once: the block in hand, where
// the walk stands in it, and how many bytes of the device lie before it. A file read whole can be
// held to what it was when it was opened: checked once its end is reached.

#include <QByteArray>
#include <QString>

class FileAsOpened;
class QIODevice;

class BlockReader {
 public:
  static constexpr qsizetype defaultBlockSize = 256 * 1024;

  // `name` names the device in failure descriptions (the file's path as the user chose it).
  // `asOpened`, where given, describes the file open on `device`, and outlives this.
  BlockReader(QIODevice& device, QString name, qsizetype blockSize,
              const FileAsOpened* asOpened = nullptr);

  // Reads the next block in place of the one in hand; false at the end of the device. A read
  // error raises RuntimeFailure, and so does a file that changed since it was opened, found so
  // when the end is reached, before anything at the end is judged.
  bool fill();
  // Whether every byte of the block in hand has been walked.
  bool walked() const { return position >= block.size(); }

  // Bytes of the device walked so far.
  qint64 consumed() const { return blocksBefore_ + position; }

  QByteArray block;
  qsizetype position = 0;  // in `block`

 private:
  QIODevice& device_;
  QString name_;
  qsizetype blockSize_;
  const FileAsOpened* asOpened_;
  qint64 blocksBefore_ = 0;
  bool atEnd_ = false;
};
