#pragma once
// The decrypted text counted in visual lines, the lines as the view wraps them, which is how the
// view scrolls: a paragraph of any length scrolls line by line. A piece of TextLines counts as one
// line until it has been laid out; from then on as the lines it wraps into, until the width or
// the font changes. Only pieces of more than one line are kept, so a text that was never shown
// costs nothing beside its pieces.

#include <QtGlobal>
#include <compare>
#include <map>

class VisualLines {
 public:
  // A visual line: line `line` (from 0) of piece `piece`.
  struct Line {
    qsizetype piece = 0;
    int line = 0;
    auto operator<=>(const Line&) const = default;
  };

  // `pieces` pieces, none laid out yet.
  void reset(qsizetype pieces);
  // Piece `piece` wraps into `lines` lines.
  void learn(qsizetype piece, int lines);
  // The lines of `piece` as far as known: 1 until it has been laid out.
  int linesOf(qsizetype piece) const;

  // The visual lines of the whole text, as far as known.
  qint64 total() const { return pieces_ + extraTotal_; }
  // The number of the visual line `line` in the whole text, from 0, and back.
  qint64 indexOf(const Line& line) const;
  Line lineAt(qint64 index) const;

 private:
  qsizetype pieces_ = 0;
  // Lines beyond the first of each piece laid out into more than one.
  std::map<qsizetype, int> extra_;
  qint64 extraTotal_ = 0;
};
