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
  connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
          [this] { viewport()->update(); });
  updateScrollRange();
}

DecryptedTextView::~DecryptedTextView() = default;

void DecryptedTextView::setText(QByteArray bytes, qsizetype shownSize) {
  lines_ = TextLines(std::move(bytes), shownSize);
  anchor_ = caret_ = Spot{};
  checkpointOffsets_.clear();
  characterCount_ = -1;
  verticalScrollBar()->setValue(0);
  updateScrollRange();
  viewport()->update();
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

std::unique_ptr<QTextLayout> DecryptedTextView::layOut(qsizetype piece) const {
  auto layout = std::make_unique<QTextLayout>(lines_.text(piece), font(), viewport());
  QTextOption option(Qt::AlignLeft);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTabStopDistance(tabStop);
  option.setTextDirection(layoutDirection());
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  const qreal width = qMax(1, viewport()->width() - 2 * margin);
  qreal height = 0;
  layout->beginLayout();
  for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
    line.setLeadingIncluded(true);
    line.setLineWidth(width);
    line.setPosition(QPointF(margin, height));
    height += line.height();
  }
  layout->endLayout();
  return layout;
}

std::vector<DecryptedTextView::LaidOut> DecryptedTextView::onScreen() const {
  std::vector<LaidOut> shown;
  int top = margin;
  for (qsizetype piece = verticalScrollBar()->value();
       piece < lines_.count() && top < viewport()->height(); ++piece) {
    LaidOut laidOut{piece, top, layOut(piece)};
    top += qCeil(laidOut.layout->boundingRect().height());
    shown.push_back(std::move(laidOut));
  }
  return shown;
}

void DecryptedTextView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  const Spot first = std::min(anchor_, caret_);
  const Spot last = std::max(anchor_, caret_);
  const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
  for (const LaidOut& shown : onScreen()) {
    QList<QTextLayout::FormatRange> selections;
    if (first != last && shown.piece >= first.piece && shown.piece <= last.piece) {
      const int from = shown.piece == first.piece ? first.column : 0;
      const int to =
          shown.piece == last.piece ? last.column : static_cast<int>(shown.layout->text().size());
      QTextLayout::FormatRange selected;
      selected.start = from;
      selected.length = to - from;
      selected.format.setBackground(palette().brush(group, QPalette::Highlight));
      selected.format.setForeground(palette().brush(group, QPalette::HighlightedText));
      selections.append(selected);
    }
    shown.layout->draw(&painter, QPointF(0, shown.top), selections);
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

// The scroll bar's range ends where the last pieces fill the viewport, as the text box's did.
void DecryptedTextView::updateScrollRange() {
  const int available = viewport()->height() - margin;
  qsizetype top = lines_.count();
  int height = 0;
  while (top > 0) {
    const int next = qCeil(layOut(top - 1)->boundingRect().height());
    if (height + next > available && top < lines_.count()) break;
    height += next;
    --top;
  }
  QScrollBar* bar = verticalScrollBar();
  const int visible = static_cast<int>(lines_.count() - top);
  bar->setRange(0, static_cast<int>(top));
  bar->setPageStep(qMax(1, visible));
}

void DecryptedTextView::showSpot(const Spot& spot) {
  QScrollBar* bar = verticalScrollBar();
  if (spot.piece < bar->value()) {
    bar->setValue(static_cast<int>(spot.piece));
    return;
  }
  for (;;) {
    const std::vector<LaidOut> shown = onScreen();
    const auto found = std::find_if(shown.begin(), shown.end(),
                                    [&](const LaidOut& one) { return one.piece == spot.piece; });
    if (found != shown.end() &&
        (found->top + qCeil(found->layout->boundingRect().height()) <= viewport()->height() ||
         found == shown.begin())) {
      return;
    }
    if (bar->value() >= bar->maximum()) return;
    bar->setValue(bar->value() + 1);
  }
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

// Where Shift with `key` moves the caret; none for a key that is not a movement key.
std::optional<DecryptedTextView::Spot> DecryptedTextView::caretMovedBy(int key,
                                                                       bool control) const {
  const qsizetype lastPiece = lines_.count() - 1;
  const qsizetype page = verticalScrollBar()->pageStep();
  const Spot end{lastPiece, pieceLength(lastPiece)};
  Spot to = caret_;
  switch (key) {
    case Qt::Key_Left:
      if (to.column > 0) return Spot{to.piece, to.column - 1};
      return to.piece > 0 ? Spot{to.piece - 1, pieceLength(to.piece - 1)} : to;
    case Qt::Key_Right:
      if (to.column < pieceLength(to.piece)) return Spot{to.piece, to.column + 1};
      return to.piece < lastPiece ? Spot{to.piece + 1, 0} : to;
    case Qt::Key_Up:
    case Qt::Key_PageUp:
      if (to.piece == 0) return Spot{};
      to.piece = qMax<qsizetype>(0, to.piece - (key == Qt::Key_Up ? 1 : page));
      break;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
      if (to.piece == lastPiece) return end;
      to.piece = qMin(lastPiece, to.piece + (key == Qt::Key_Down ? 1 : page));
      break;
    case Qt::Key_Home:
      return control ? Spot{} : Spot{to.piece, 0};
    case Qt::Key_End:
      return control ? end : Spot{to.piece, pieceLength(to.piece)};
    default:
      return std::nullopt;
  }
  to.column = qMin(to.column, pieceLength(to.piece));
  return to;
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
  const std::vector<LaidOut> shown = onScreen();
  if (shown.empty() || point.y() < shown.front().top) {
    return Spot{verticalScrollBar()->value(), 0};
  }
  for (const LaidOut& one : shown) {
    const QTextLayout& layout = *one.layout;
    const qreal y = point.y() - one.top;
    if (y >= layout.boundingRect().height() && &one != &shown.back()) continue;
    for (int index = 0; index < layout.lineCount(); ++index) {
      const QTextLine line = layout.lineAt(index);
      if (y < line.y() + line.height() || index == layout.lineCount() - 1) {
        return Spot{one.piece, line.xToCursor(point.x())};
      }
    }
    return Spot{one.piece, 0};
  }
  return Spot{shown.back().piece, pieceLength(shown.back().piece)};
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
    if (offset <= at + length || !lines_.next(current)) {
      return Spot{piece, qMin(offset - at, length)};
    }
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
  for (const LaidOut& shown : onScreen()) {
    if (shown.piece != spot.piece) continue;
    const QTextLine line = shown.layout->lineForTextPosition(spot.column);
    if (!line.isValid()) return {};
    const qreal left = line.cursorToX(spot.column);
    const qreal right = line.cursorToX(spot.column + 1);
    const QRect local(qRound(left), shown.top + qRound(line.y()), qMax(1, qRound(right - left)),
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
