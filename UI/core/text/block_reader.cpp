/*
 * Reads a device block by block, each fill() replacing the block in hand, and counts the bytes of
 * the blocks before it.
 */
#include "text/block_reader.h"

#include <QIODevice>

#include "failures/runtime_failure.h"
#include "text/file_as_opened.h"

BlockReader::BlockReader(QIODevice& device, QString name, qsizetype blockSize,
                         const FileAsOpened* asOpened)
    : device_(device),
      name_(std::move(name)),
      blockSize_(blockSize > 0 ? blockSize : 1),
      asOpened_(asOpened) {}

bool BlockReader::fill() {
  if (atEnd_) return false;
  // Added before the resize, while the block still has its old size.
  blocksBefore_ += block.size();
  block.resize(blockSize_);
  const qint64 got = device_.read(block.data(), blockSize_);
  if (got < 0) {
    block.clear();
    throw RuntimeFailure(
        QStringLiteral("The file %1 could not be read: %2").arg(name_, device_.errorString()));
  }
  block.resize(static_cast<qsizetype>(got));
  position = 0;
  if (got > 0) return true;
  atEnd_ = true;
  // The block is empty by now, so blocksBefore_ alone is the number of bytes read.
  if (asOpened_ != nullptr) asOpened_->checkUnchanged(blocksBefore_);
  return false;
}
