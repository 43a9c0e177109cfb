/*
 * Splits a cipher file into tokens, stray text and line ends in one forward walk over the blocks
 * of a BlockReader. Each next() looks for the nearest "+" or carriage return and goes on into the
 * next block when it finds neither. The column, an open line and a carriage return just passed are
 * remembered between calls: "12+3" CR LF yields a token, stray text, a line end and the end.
 */
#include "text/cipher_reader.h"

#include <cstring>

CipherReader::CipherReader(QIODevice& device, QString name, qsizetype blockSize,
                           const FileAsOpened* asOpened)
    : blocks_(device, std::move(name), blockSize, asOpened) {}

void CipherReader::keep(qsizetype length) {
  const char* bytes = blocks_.block.constData() + blocks_.position;
  if (std::memchr(bytes, '\n', static_cast<size_t>(length)) != nullptr) lineFeed_ = true;
  if (!overlong_ && pending_.size() + length > longestToken) {
    overlong_ = true;
    pending_.clear();
  }
  if (!overlong_) pending_.append(bytes, length);
}

CipherReader::Item CipherReader::next() {
  pending_.clear();
  token_ = {};
  overlong_ = false;
  lineFeed_ = false;
  start_ = column_ + 1;
  bool any = false;  // characters of this token or stray text so far
  for (;;) {
    if (blocks_.walked() && !blocks_.fill()) {
      // At the end of the device an open line closes in steps: stray text now, the line end at the
      // next call, then the end.
      if (any) return Item::strayText;
      if (!inLine_) return Item::end;
      inLine_ = false;
      column_ = 0;
      return Item::lineEnd;
    }
    if (afterReturn_) {
      afterReturn_ = false;
      // A byte is at hand here even after a block change, so a line feed that opens a block still
      // joins the return that closed the one before.
      if (blocks_.block[blocks_.position] == '\n') {
        ++blocks_.position;
        continue;
      }
    }
    const char* from = blocks_.block.constData() + blocks_.position;
    const auto rest = static_cast<size_t>(blocks_.block.size() - blocks_.position);
    const auto* plus = static_cast<const char*>(std::memchr(from, '+', rest));
    const size_t beforePlus = plus != nullptr ? static_cast<size_t>(plus - from) : rest;
    // Searched only up to the "+", so that whichever comes first stops the walk.
    const auto* cr = static_cast<const char*>(std::memchr(from, '\r', beforePlus));
    const char* stop = cr ? cr : plus;
    const qsizetype length = stop ? stop - from : static_cast<qsizetype>(rest);
    if (length > 0) {
      any = true;
      inLine_ = true;
    }
    // A token within one block is handed out where it stands, without a copy.
    const bool inPlace = stop == plus && plus != nullptr && pending_.isEmpty();
    if (inPlace) {
      if (std::memchr(from, '\n', static_cast<size_t>(length)) != nullptr) lineFeed_ = true;
      overlong_ = length > longestToken;
      if (!overlong_) token_ = QByteArrayView(from, length);
    } else {
      keep(length);
    }
    blocks_.position += length;
    column_ += length;
    if (stop == nullptr) continue;
    if (stop == plus) {
      ++blocks_.position;
      ++column_;
      inLine_ = true;
      // A view of pending_, whose bytes stay until the next call clears them.
      if (!inPlace && !overlong_) token_ = pending_;
      return Item::token;
    }
    // A carriage return: stray text before it is reported first, and the line ends at the next
    // call.
    if (any) return Item::strayText;
    ++blocks_.position;
    afterReturn_ = true;
    inLine_ = false;
    column_ = 0;
    return Item::lineEnd;
  }
}
