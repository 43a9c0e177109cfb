/*
 * Converts between a running line number and a piece with a line inside it by walking the map of
 * extra lines in key order, so the cost grows with the pieces known to wrap, not with the length
 * of the text.
 */
#include "display/visual_lines.h"

#include <algorithm>

void VisualLines::reset(qsizetype pieces) {
  pieces_ = pieces;
  extra_.clear();
  extraTotal_ = 0;
}

void VisualLines::learn(qsizetype piece, int lines) {
  const int extra = std::max(0, lines - 1);
  const auto known = extra_.find(piece);
  const int before = known == extra_.end() ? 0 : known->second;
  extraTotal_ += extra - before;
  if (extra == 0) {
    if (known != extra_.end()) extra_.erase(known);
  } else {
    extra_[piece] = extra;
  }
}

int VisualLines::linesOf(qsizetype piece) const {
  const auto known = extra_.find(piece);
  return known == extra_.end() ? 1 : known->second + 1;
}

qint64 VisualLines::indexOf(const Line& line) const {
  qint64 index = line.piece + line.line;
  for (auto at = extra_.begin(); at != extra_.end() && at->first < line.piece; ++at) {
    index += at->second;
  }
  return index;
}

VisualLines::Line VisualLines::lineAt(qint64 index) const {
  index = std::clamp<qint64>(index, 0, std::max<qint64>(0, total() - 1));
  qint64 extraBefore = 0;
  for (const auto& [piece, extra] : extra_) {
    const qint64 start = piece + extraBefore;
    if (index < start) break;
    if (index <= start + extra) return {piece, static_cast<int>(index - start)};
    extraBefore += extra;
  }
  return {static_cast<qsizetype>(index - extraBefore), 0};
}
