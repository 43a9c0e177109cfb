#include "display/decrypted_text_view.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "display/decrypted_text_accessible.h"

namespace {

// Space between the frame and the text, as the text box left it.
constexpr int margin = 4;
// Tab stops every 80 pixels, as in the text box.
constexpr qreal tabStop = 80;

}  // namespace

DecryptedTextView::DecryptedTextView(QWidget* parent) : QAbstractScrollArea(parent) {
  installDecryptedTextAccessible();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  viewport()->setCursor(Qt::IBeamCursor);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalScrollBar()->setSingleStep(1);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &DecryptedTextView::scrolledTo);
  updateScrollRange();
}

DecryptedTextView::~DecryptedTextView() = default;

void DecryptedTextView::setText(QByteArray bytes, qsizetype shownSize) {
  lines_ = TextLines(std::move(bytes), shownSize);
  anchor_ = caret_ = Spot{};
  checkpointOffsets_.clear();
  characterCount_ = -1;
  top_ = {};
  updateScrollRange();
  if (QAccessible::isActive()) {
    QAccessibleEvent changed(this, QAccessible::VisibleDataChanged);
    QAccessible::updateAccessibility(&changed);
  }
  emit textChanged();
}

void DecryptedTextView::clear() {
  setText(QByteArray());
}

QString DecryptedTextView::toPlainText() const {
  return lines_.text(0, lines_.count() - 1);
}

QString DecryptedTextView::selectedText() const {
  const Spot first = std::min(anchor_, caret_);
  const Spot last = std::max(anchor_, caret_);
  if (first == last) return {};
  const QString whole = lines_.text(first.piece, last.piece);
  const int cutAtEnd = pieceLength(last.piece) - last.column;
  return whole.mid(first.column, whole.size() - first.column - cutAtEnd);
}

void DecryptedTextView::selectAll() {
  anchor_ = Spot{};
  caret_ = Spot{lines_.count() - 1, pieceLength(lines_.count() - 1)};
  selectionChanged();
}

void DecryptedTextView::copy() const {
  const QString text = selectedText();
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

int DecryptedTextView::pieceLength(qsizetype piece) const {
  return static_cast<int>(lines_.text(piece).size());
}

void DecryptedTextView::wrap(QTextLayout& layout) const {
  QTextOption option(Qt::AlignLeft);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTabStopDistance(tabStop);
  option.setTextDirection(layoutDirection());
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  const qreal width = qMax(1, viewport()->width() - 2 * margin);
  qreal height = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLeadingIncluded(true);
    line.setLineWidth(width);
    line.setPosition(QPointF(margin, height));
    height += line.height();
  }
  layout.endLayout();
}

int DecryptedTextView::lastRowStart(const QString& head, const QString& own) const {
  QTextLayout layout(head + own, font(), viewport());
  wrap(layout);
  const int start = layout.lineCount() == 0 ? 0 : layout.lineAt(layout.lineCount() - 1).textStart();
  return static_cast<int>(qBound<qsizetype>(0, start - head.size(), own.size()));
}

// The rows of a line are found piece after piece from the line's start, so that each piece's
// layout begins where the whole line's row begins. Far into a line, beyond `exactReach` pieces
// (64 KiB) from any piece already known, the row is found from the piece's own last kilobyte
// instead, laid out from a word's start: the rows of a wrapped text soon fall in step from any
// start, so that the view can go to any place of a line of any length without laying out all
// of the line before it.
int DecryptedTextView::carriedFrom(qsizetype piece) {
  constexpr qsizetype exactReach = 16;
  constexpr int lookBack = 1024;
  if (const auto known = carries_.find(piece); known != carries_.end()) return known->second;
  const qsizetype first = qMax<qsizetype>(0, piece - exactReach);
  std::vector<TextLines::Piece> pieces{lines_.piece(first)};
  for (qsizetype at = first; at < piece; ++at) lines_.next(pieces.emplace_back(pieces.back()));
  const auto pieceAt = [&](qsizetype at) { return pieces[static_cast<size_t>(at - first)]; };
  const auto continues = [&](qsizetype at) {
    return !pieceAt(at).lineBreak && at + 1 < lines_.count();
  };
  qsizetype from = piece;
  while (from > first && continues(from - 1) && !carries_.contains(from - 1)) --from;
  const bool afterCut =
      from > first ? continues(from - 1) : from > 0 && !lines_.piece(from - 1).lineBreak;
  const bool guessed = afterCut && !carries_.contains(from - 1);
  QString previous = afterCut && !guessed ? lines_.text(from - 1) : QString();
  for (qsizetype at = from; at <= piece; ++at) {
    const QString own = lines_.text(pieceAt(at));
    int carried = static_cast<int>(own.size());
    if (continues(at) && at == from && guessed) {
      const qsizetype blank = own.indexOf(u' ', qMax<qsizetype>(0, own.size() - lookBack));
      const int start = blank < 0 || blank + 1 == own.size() ? 0 : static_cast<int>(blank + 1);
      carried = start + lastRowStart({}, own.mid(start));
    } else if (continues(at)) {
      const bool headed = at == from ? afterCut : continues(at - 1);
      carried = lastRowStart(headed ? previous.mid(carries_[at - 1]) : QString(), own);
    }
    carries_[at] = carried;
    previous = own;
  }
  return carries_[piece];
}

DecryptedTextView::Laid DecryptedTextView::layOut(qsizetype piece) {
  Laid laid;
  const TextLines::Piece shown = lines_.piece(piece);
  laid.beforeCut = !shown.lineBreak && piece + 1 < lines_.count();
  QString text;
  if (piece > 0 && !lines_.piece(piece - 1).lineBreak) {
    laid.afterCut = true;
    laid.headFrom = carriedFrom(piece - 1);
    text = lines_.text(piece - 1).mid(laid.headFrom);
    laid.head = static_cast<int>(text.size());
  }
  const QString own = lines_.text(shown);
  laid.own = laid.beforeCut ? carriedFrom(piece) : static_cast<int>(own.size());
  text += QStringView(own).first(laid.own);
  laid.layout = std::make_unique<QTextLayout>(text, font(), viewport());
  wrap(*laid.layout);
  return laid;
}

const DecryptedTextView::Laid& DecryptedTextView::laidOf(qsizetype piece) {
  Laid& kept = layouts_[piece];
  if (!kept.layout) {
    kept = layOut(piece);
    visual_.learn(piece, qMax(1, kept.layout->lineCount()));
  }
  return kept;
}

int DecryptedTextView::positionIn(const Laid& laid, qsizetype piece, const Spot& spot) {
  if (spot.piece > piece) return static_cast<int>(laid.layout->text().size());
  if (spot.piece == piece) return laid.head + qMin(spot.column, laid.own);
  if (spot.piece == piece - 1 && laid.afterCut) return qMax(0, spot.column - laid.headFrom);
  return 0;
}

DecryptedTextView::Spot DecryptedTextView::spotIn(const Laid& laid, qsizetype piece, int position) {
  if (position < laid.head) return Spot{piece - 1, laid.headFrom + position};
  return Spot{piece, position - laid.head};
}

bool DecryptedTextView::holds(const Laid& laid, qsizetype piece, const Spot& spot) {
  if (spot.piece == piece) return !laid.beforeCut || spot.column < laid.own;
  return spot.piece == piece - 1 && laid.afterCut && spot.column >= laid.headFrom;
}

qsizetype DecryptedTextView::holderOf(const Spot& spot) {
  const Laid& laid = laidOf(spot.piece);
  return holds(laid, spot.piece, spot) ? spot.piece : spot.piece + 1;
}

void DecryptedTextView::forgetLayouts() {
  placed_.clear();
  layouts_.clear();
  carries_.clear();
  visual_.reset(lines_.count());
}

void DecryptedTextView::place() {
  placed_.clear();
  QTextLayout& first = layoutOf(top_.piece);
  top_.line = qBound(0, top_.line, qMax(0, first.lineCount() - 1));
  qreal y = margin;
  // The top piece always, however small the view: the rest of the view works from it.
  for (qsizetype piece = top_.piece;
       piece < lines_.count() && (piece == top_.piece || y < viewport()->height()); ++piece) {
    const Laid& laid = laidOf(piece);
    const QTextLayout& layout = *laid.layout;
    const qreal skipped =
        piece == top_.piece && layout.lineCount() > 0 ? layout.lineAt(top_.line).y() : 0;
    placed_.push_back({piece, y - skipped, &laid});
    y += layout.boundingRect().height() - skipped;
  }
  const qsizetype firstShown = placed_.front().piece;
  const qsizetype lastShown = placed_.back().piece;
  std::erase_if(layouts_, [&](const auto& kept) {
    return kept.first < firstShown || kept.first > lastShown;
  });
  syncScrollBar();
  viewport()->update();
}

int DecryptedTextView::linesPerPage() const {
  return qMax(1, (viewport()->height() - margin) / qMax(1, fontMetrics().lineSpacing()));
}

void DecryptedTextView::syncScrollBar() {
  const auto clamped = [](qint64 value) { return static_cast<int>(qMin<qint64>(value, INT_MAX)); };
  QScrollBar* bar = verticalScrollBar();
  syncing_ = true;
  bar->setRange(0, clamped(visual_.indexOf(lastTop_)));
  bar->setPageStep(linesPerPage());
  bar->setValue(clamped(visual_.indexOf(top_)));
  syncing_ = false;
}

// The scroll bar moved, by the keys, the wheel or a drag. A few lines up are counted line by line,
// laying out the pieces above, which may wrap into more lines than they were counted for; a
// longer way goes by the count as it stands.
void DecryptedTextView::scrolledTo(int value) {
  if (syncing_) return;
  const qint64 up = visual_.indexOf(top_) - value;
  if (up > 0 && up <= 4 * linesPerPage()) {
    for (qint64 step = 0; step < up; ++step) {
      const std::optional<VisualLines::Line> before = lineBefore(top_);
      if (!before) break;
      top_ = *before;
    }
  } else {
    top_ = visual_.lineAt(value);
  }
  top_ = std::min(top_, lastTop_);
  place();
}

std::optional<VisualLines::Line> DecryptedTextView::lineBefore(const VisualLines::Line& line) {
  if (line.line > 0) return VisualLines::Line{line.piece, line.line - 1};
  if (line.piece == 0) return std::nullopt;
  return VisualLines::Line{line.piece - 1, qMax(1, layoutOf(line.piece - 1).lineCount()) - 1};
}

std::optional<VisualLines::Line> DecryptedTextView::lineAfter(const VisualLines::Line& line) {
  if (line.line + 1 < layoutOf(line.piece).lineCount()) {
    return VisualLines::Line{line.piece, line.line + 1};
  }
  if (line.piece + 1 >= lines_.count()) return std::nullopt;
  return VisualLines::Line{line.piece + 1, 0};
}

qreal DecryptedTextView::heightOf(const VisualLines::Line& line) {
  const QTextLayout& layout = layoutOf(line.piece);
  return layout.lineCount() == 0 ? fontMetrics().lineSpacing() : layout.lineAt(line.line).height();
}

VisualLines::Line DecryptedTextView::lineOf(const Spot& spot) {
  const qsizetype holder = holderOf(spot);
  const Laid& laid = laidOf(holder);
  const QTextLayout& layout = *laid.layout;
  const QTextLine line = layout.lineForTextPosition(positionIn(laid, holder, spot));
  return {holder, line.isValid() ? line.lineNumber() : qMax(0, layout.lineCount() - 1)};
}

VisualLines::Line DecryptedTextView::topShowingLast(const VisualLines::Line& last) {
  const qreal available = viewport()->height() - margin;
  VisualLines::Line top = last;
  qreal height = heightOf(last);
  for (std::optional<VisualLines::Line> before = lineBefore(top); before;
       before = lineBefore(top)) {
    const qreal more = heightOf(*before);
    if (height + more > available) break;
    height += more;
    top = *before;
  }
  return top;
}

void DecryptedTextView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  // Below the top margin only: the line above the top one, laid out with it, stays out of sight.
  painter.setClipRect(viewport()->rect().adjusted(0, margin, 0, 0));
  painter.setPen(palette().color(QPalette::Text));
  const Spot first = std::min(anchor_, caret_);
  const Spot last = std::max(anchor_, caret_);
  const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
  for (const Placed& shown : placed_) {
    QList<QTextLayout::FormatRange> selections;
    const int from = positionIn(*shown.laid, shown.piece, first);
    const int to = positionIn(*shown.laid, shown.piece, last);
    if (from < to) {
      QTextLayout::FormatRange selected;
      selected.start = from;
      selected.length = to - from;
      selected.format.setBackground(palette().brush(group, QPalette::Highlight));
      selected.format.setForeground(palette().brush(group, QPalette::HighlightedText));
      selections.append(selected);
    }
    shown.laid->layout->draw(&painter, QPointF(0, shown.top), selections);
  }
}

void DecryptedTextView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollRange();
}

void DecryptedTextView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) updateScrollRange();
}

void DecryptedTextView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  update();
}

void DecryptedTextView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  update();
}

// Everything is laid out afresh at the new width or font; the view keeps its top line's piece.
void DecryptedTextView::updateScrollRange() {
  forgetLayouts();
  const qsizetype lastPiece = lines_.count() - 1;
  lastTop_ = topShowingLast({lastPiece, qMax(1, layoutOf(lastPiece).lineCount()) - 1});
  top_ = std::min(VisualLines::Line{top_.piece, 0}, lastTop_);
  place();
}

void DecryptedTextView::showSpot(const Spot& spot) {
  const VisualLines::Line line = lineOf(spot);
  if (line < top_) {
    top_ = line;
  } else {
    top_ = std::max(top_, topShowingLast(line));
  }
  place();
}

void DecryptedTextView::moveCaret(const Spot& to, bool extend) {
  caret_ = to;
  if (!extend) anchor_ = to;
  showSpot(caret_);
  selectionChanged();
}

void DecryptedTextView::selectionChanged() {
  viewport()->update();
  if (QAccessible::isActive()) {
    const auto [start, end] = selectionOffsets();
    QAccessibleTextSelectionEvent selected(this, start, end);
    selected.setCursorPosition(cursorOffset());
    QAccessible::updateAccessibility(&selected);
  }
}

// The caret `lines` visual lines down (up when negative), keeping its distance from the left as
// far as the line reaches; the start or the end of the text where there are no more lines.
DecryptedTextView::Spot DecryptedTextView::caretMovedByLines(int lines) {
  const qsizetype lastPiece = lines_.count() - 1;
  VisualLines::Line at = lineOf(caret_);
  const QTextLayout& from = layoutOf(at.piece);
  const int position = positionIn(laidOf(at.piece), at.piece, caret_);
  const qreal x = from.lineCount() == 0 ? 0 : from.lineAt(at.line).cursorToX(position);
  for (int step = 0; step < std::abs(lines); ++step) {
    const std::optional<VisualLines::Line> next = lines < 0 ? lineBefore(at) : lineAfter(at);
    if (!next) return lines < 0 ? Spot{} : Spot{lastPiece, pieceLength(lastPiece)};
    at = *next;
  }
  const Laid& to = laidOf(at.piece);
  if (to.layout->lineCount() == 0) return spotIn(to, at.piece, 0);
  return spotIn(to, at.piece, to.layout->lineAt(at.line).xToCursor(x));
}

// Where Shift with `key` moves the caret; none for a key that is not a movement key.
std::optional<DecryptedTextView::Spot> DecryptedTextView::caretMovedBy(int key, bool control) {
  const qsizetype lastPiece = lines_.count() - 1;
  const Spot end{lastPiece, pieceLength(lastPiece)};
  const Spot to = caret_;
  switch (key) {
    case Qt::Key_Left:
      if (to.column > 0) return Spot{to.piece, to.column - 1};
      return to.piece > 0 ? Spot{to.piece - 1, pieceLength(to.piece - 1)} : to;
    case Qt::Key_Right:
      if (to.column < pieceLength(to.piece)) return Spot{to.piece, to.column + 1};
      return to.piece < lastPiece ? Spot{to.piece + 1, 0} : to;
    case Qt::Key_Up:
      return caretMovedByLines(-1);
    case Qt::Key_Down:
      return caretMovedByLines(1);
    case Qt::Key_PageUp:
      return caretMovedByLines(-linesPerPage());
    case Qt::Key_PageDown:
      return caretMovedByLines(linesPerPage());
    case Qt::Key_Home:
      return control ? Spot{} : Spot{to.piece, 0};
    case Qt::Key_End:
      return control ? end : Spot{to.piece, pieceLength(to.piece)};
    default:
      return std::nullopt;
  }
}

void DecryptedTextView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    copy();
    return;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    selectAll();
    return;
  }
  if (event->modifiers().testFlag(Qt::ShiftModifier)) {
    // Shift with a movement key moves the caret and stretches the selection to it.
    const std::optional<Spot> to =
        caretMovedBy(event->key(), event->modifiers().testFlag(Qt::ControlModifier));
    if (to) {
      moveCaret(*to, true);
      return;
    }
  }
  // Without Shift the keys scroll the read-only text and leave the selection as it is.
  static const std::array<std::pair<int, QAbstractSlider::SliderAction>, 6> scrolls{{
      {Qt::Key_Up, QAbstractSlider::SliderSingleStepSub},
      {Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd},
      {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub},
      {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
      {Qt::Key_Home, QAbstractSlider::SliderToMinimum},
      {Qt::Key_End, QAbstractSlider::SliderToMaximum},
  }};
  const auto scroll = std::find_if(scrolls.begin(), scrolls.end(),
                                   [&](const auto& one) { return one.first == event->key(); });
  if (scroll == scrolls.end() || event->modifiers().testFlag(Qt::ShiftModifier)) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  verticalScrollBar()->triggerAction(scroll->second);
}

DecryptedTextView::Spot DecryptedTextView::spotAt(const QPoint& point) const {
  for (const Placed& shown : placed_) {
    const QTextLayout& layout = *shown.laid->layout;
    const qreal y = point.y() - shown.top;
    const bool lastShown = &shown == &placed_.back();
    if (y >= layout.boundingRect().height() && !lastShown) continue;
    for (int index = 0; index < layout.lineCount(); ++index) {
      const QTextLine line = layout.lineAt(index);
      if (y < line.y() + line.height() || index == layout.lineCount() - 1) {
        return spotIn(*shown.laid, shown.piece, line.xToCursor(point.x()));
      }
    }
    return spotIn(*shown.laid, shown.piece, 0);
  }
  return Spot{top_.piece, 0};
}

void DecryptedTextView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  selecting_ = true;
  moveCaret(spotAt(event->position().toPoint()), event->modifiers().testFlag(Qt::ShiftModifier));
}

void DecryptedTextView::mouseMoveEvent(QMouseEvent* event) {
  if (!selecting_ || !event->buttons().testFlag(Qt::LeftButton)) {
    selecting_ = false;
    return;
  }
  const QPoint point = event->position().toPoint();
  QScrollBar* bar = verticalScrollBar();
  if (point.y() < 0) bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  if (point.y() > viewport()->height()) bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  caret_ = spotAt(point);
  selectionChanged();
}

void DecryptedTextView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // A double click selects the word under the mouse, as the text box did.
  const Spot at = spotAt(event->position().toPoint());
  const QString text = lines_.text(at.piece);
  int start = at.column;
  int end = at.column;
  while (start > 0 && text[start - 1].isLetterOrNumber()) --start;
  while (end < text.size() && text[end].isLetterOrNumber()) ++end;
  anchor_ = Spot{at.piece, start};
  caret_ = Spot{at.piece, end};
  selectionChanged();
}

void DecryptedTextView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* copyAction = menu.addAction(tr("&Copy"), this, &DecryptedTextView::copy);
  copyAction->setShortcut(QKeySequence::Copy);
  copyAction->setEnabled(anchor_ != caret_);
  menu.addSeparator();
  QAction* selectAllAction = menu.addAction(tr("Select All"), this, &DecryptedTextView::selectAll);
  selectAllAction->setShortcut(QKeySequence::SelectAll);
  menu.exec(event->globalPos());
}

bool DecryptedTextView::event(QEvent* event) {
  if (event->type() == QEvent::Paint) {
    // The frame, then the style's focus frame around the text while the view has the focus, as
    // the program's other boxes show where the focus is.
    const bool handled = QAbstractScrollArea::event(event);
    if (hasFocus()) {
      QStylePainter painter(this);
      QStyleOptionFocusRect focusFrame;
      focusFrame.initFrom(this);
      // Shown however the focus came, by Tab or by a click, as a text box shows its own.
      focusFrame.state |= QStyle::State_KeyboardFocusChange;
      focusFrame.rect = rect();
      focusFrame.backgroundColor = palette().color(QPalette::Base);
      painter.drawPrimitive(QStyle::PE_FrameFocusRect, focusFrame);
    }
    return handled;
  }
  // Copy and Select All belong to the view while it has the focus, before any shortcut.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

const std::vector<int>& DecryptedTextView::checkpointOffsets() const {
  if (characterCount_ >= 0) return checkpointOffsets_;
  qsizetype offset = 0;
  TextLines::Piece current = lines_.piece(0);
  for (qsizetype piece = 0;; ++piece) {
    if (piece % TextLines::checkpointEvery == 0) {
      checkpointOffsets_.push_back(static_cast<int>(qMin<qsizetype>(offset, INT_MAX)));
    }
    offset += lines_.text(current).size() + (current.lineBreak ? 1 : 0);
    if (!lines_.next(current)) break;
  }
  characterCount_ = static_cast<int>(qMin<qsizetype>(offset, INT_MAX));
  return checkpointOffsets_;
}

int DecryptedTextView::characterCount() const {
  checkpointOffsets();
  return characterCount_;
}

int DecryptedTextView::offsetOf(const Spot& spot) const {
  const std::vector<int>& offsets = checkpointOffsets();
  qsizetype piece = spot.piece / TextLines::checkpointEvery * TextLines::checkpointEvery;
  qsizetype offset = offsets[static_cast<size_t>(piece / TextLines::checkpointEvery)];
  TextLines::Piece current = lines_.piece(piece);
  for (; piece < spot.piece; ++piece) {
    offset += lines_.text(current).size() + (current.lineBreak ? 1 : 0);
    lines_.next(current);
  }
  return static_cast<int>(offset + spot.column);
}

DecryptedTextView::Spot DecryptedTextView::spotOf(int offset) const {
  const std::vector<int>& offsets = checkpointOffsets();
  offset = std::clamp(offset, 0, characterCount_);
  const auto after = std::upper_bound(offsets.begin(), offsets.end(), offset);
  qsizetype piece = (after - offsets.begin() - 1) * TextLines::checkpointEvery;
  int at = offsets[static_cast<size_t>(piece / TextLines::checkpointEvery)];
  TextLines::Piece current = lines_.piece(piece);
  for (;; ++piece) {
    const auto length = static_cast<int>(lines_.text(current).size());
    const int nextAt = at + length + (current.lineBreak ? 1 : 0);
    // Where a line goes on in the next piece, the offset at the cut is that piece's start.
    const bool here = offset < at + length || (offset == at + length && current.lineBreak);
    if (here || !lines_.next(current)) return Spot{piece, qMin(offset - at, length)};
    at = nextAt;
  }
}

QString DecryptedTextView::textBetween(int startOffset, int endOffset) const {
  const Spot first = spotOf(startOffset);
  const Spot last = spotOf(endOffset);
  if (last <= first) return {};
  const QString whole = lines_.text(first.piece, last.piece);
  const int cutAtEnd = pieceLength(last.piece) - last.column;
  return whole.mid(first.column, whole.size() - first.column - cutAtEnd);
}

std::pair<int, int> DecryptedTextView::selectionOffsets() const {
  return {offsetOf(std::min(anchor_, caret_)), offsetOf(std::max(anchor_, caret_))};
}

void DecryptedTextView::selectOffsets(int startOffset, int endOffset) {
  anchor_ = spotOf(startOffset);
  caret_ = spotOf(endOffset);
  showSpot(caret_);
  selectionChanged();
}

int DecryptedTextView::cursorOffset() const {
  return offsetOf(caret_);
}

QRect DecryptedTextView::characterRect(int offset) const {
  const Spot spot = spotOf(offset);
  for (const Placed& shown : placed_) {
    if (!holds(*shown.laid, shown.piece, spot)) continue;
    const int position = positionIn(*shown.laid, shown.piece, spot);
    const QTextLine line = shown.laid->layout->lineForTextPosition(position);
    if (!line.isValid()) return {};
    const qreal left = line.cursorToX(position);
    const qreal right = line.cursorToX(position + 1);
    const QRect local(qRound(left), qRound(shown.top + line.y()), qMax(1, qRound(right - left)),
                      qRound(line.height()));
    return QRect(viewport()->mapToGlobal(local.topLeft()), local.size());
  }
  return {};
}

int DecryptedTextView::offsetAt(const QPoint& point) const {
  return offsetOf(spotAt(viewport()->mapFromGlobal(point)));
}

void DecryptedTextView::scrollToOffset(int offset) {
  showSpot(spotOf(offset));
}
