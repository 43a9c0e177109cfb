#pragma once
// The decrypted bytes cut into the lines the display shows, without a copy of the bytes: a line
// ends at CR, LF or CR LF, as the text box broke them, and a line longer than `longestPiece` bytes
// is shown in pieces of at most that size, cut after a blank where there is one, so that painting
// decodes a bounded amount. Only the start of every `checkpointEvery`-th piece is kept; the others
// are found by walking from there.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

class TextLines {
 public:
  static constexpr qsizetype longestPiece = 4096;
  static constexpr qsizetype checkpointEvery = 64;

  TextLines() : TextLines(QByteArray()) {}
  explicit TextLines(QByteArray bytes, qsizetype shownSize = -1);

  // The bytes held, shared with whoever handed them over.
  const QByteArray& bytes() const { return bytes_; }
  // Pieces shown: at least one, the empty text being one empty line.
  qsizetype count() const { return count_; }

  // Byte range of piece `index` without its line break, and whether a line break ends it (else
  // the next piece goes on the same line).
  struct Piece {
    qsizetype start = 0;
    qsizetype end = 0;
    bool lineBreak = false;
  };
  Piece piece(qsizetype index) const;
  // Moves `current` on to the piece after it; false when it is the last.
  bool next(Piece& current) const;
  // Piece `index`, or `shown`, as shown.
  QString text(qsizetype index) const;
  QString text(const Piece& shown) const;
  // The text of the pieces from `first` to `last` (both included): lines joined by "\n".
  QString text(qsizetype first, qsizetype last) const;

  // Bytes of memory held beside the bytes themselves.
  qsizetype indexBytes() const {
    return static_cast<qsizetype>(checkpoints_.capacity() * sizeof(qsizetype));
  }

 private:
  // The piece that begins at `start`, up to its line break or to where it is cut.
  Piece pieceAt(qsizetype start) const;
  // Where the piece that begins at `start` ends when its line goes on past `limit`.
  qsizetype cutEnd(qsizetype start, qsizetype limit) const;
  // The start of the piece after `current`.
  qsizetype nextStart(const Piece& current) const;

  QByteArray bytes_;
  qsizetype size_ = 0;
  qsizetype count_ = 1;
  std::vector<qsizetype> checkpoints_;
};
