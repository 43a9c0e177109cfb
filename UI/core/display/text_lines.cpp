#include "display/text_lines.h"

#include <cstring>
#include <utility>

#include "text/display_text.h"

namespace {

bool isContinuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

TextLines::TextLines(QByteArray bytes, qsizetype shownSize)
    : bytes_(std::move(bytes)),
      size_(shownSize < 0 || shownSize > bytes_.size() ? bytes_.size() : shownSize) {
  checkpoints_.reserve(static_cast<size_t>(size_ / (checkpointEvery * 16) + 1));
  Piece current = pieceAt(0);
  checkpoints_.push_back(0);
  count_ = 1;
  while (next(current)) {
    if (count_ % checkpointEvery == 0) checkpoints_.push_back(current.start);
    ++count_;
  }
  checkpoints_.shrink_to_fit();
}

TextLines::Piece TextLines::pieceAt(qsizetype start) const {
  const char* data = bytes_.constData();
  qsizetype limit = qMin(size_, start + longestPiece);
  Piece found{start, limit, false};
  // A line break just after a full piece still ends it, so that no empty piece follows.
  const qsizetype scanned = qMin(size_, limit + 1);
  for (qsizetype at = start; at < scanned; ++at) {
    if (data[at] == '\r' || data[at] == '\n') {
      found.end = at;
      found.lineBreak = true;
      return found;
    }
  }
  if (limit < size_) found.end = cutEnd(start, limit);
  return found;
}

qsizetype TextLines::cutEnd(qsizetype start, qsizetype limit) const {
  const char* data = bytes_.constData();
  // A long line is cut just after a blank in its piece's second half, so that a piece ends
  // between words, where the view, which finds a row across the cut from the piece's end, begins
  // and ends its words.
  for (qsizetype at = limit; at > start + longestPiece / 2; --at) {
    if (data[at - 1] == ' ' || data[at - 1] == '\t') return at;
  }
  // Else a cut never falls inside a UTF-8 sequence, which is at most four bytes long: the pieces
  // then decode as the whole line would.
  for (int back = 0; back < 3 && isContinuation(data[limit]) && limit - 1 > start; ++back) {
    --limit;
  }
  return limit;
}

qsizetype TextLines::nextStart(const Piece& current) const {
  if (!current.lineBreak) return current.end < size_ ? current.end : -1;
  const char* data = bytes_.constData();
  qsizetype next = current.end + 1;
  if (data[current.end] == '\r' && next < size_ && data[next] == '\n') ++next;
  return next;
}

TextLines::Piece TextLines::piece(qsizetype index) const {
  const auto checkpoint = static_cast<size_t>(index / checkpointEvery);
  Piece current = pieceAt(checkpoints_[checkpoint]);
  for (qsizetype walked = index % checkpointEvery; walked > 0; --walked) next(current);
  return current;
}

bool TextLines::next(Piece& current) const {
  const qsizetype start = nextStart(current);
  if (start < 0) return false;
  current = pieceAt(start);
  return true;
}

QString TextLines::text(qsizetype index) const {
  return text(piece(index));
}

QString TextLines::text(const Piece& shown) const {
  return displayText(QByteArrayView(bytes_).sliced(shown.start, shown.end - shown.start));
}

QString TextLines::text(qsizetype first, qsizetype last) const {
  QString whole;
  Piece current = piece(first);
  for (qsizetype index = first;; ++index) {
    whole += text(current);
    if (index == last) break;
    if (current.lineBreak) whole += u'\n';
    next(current);
  }
  return whole;
}
