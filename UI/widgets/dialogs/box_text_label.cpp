#include "dialogs/box_text_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>
#include <functional>

namespace {

const QChar joiner(0x2060);
const QChar breakHere(0x200B);

// The text with what the layout needs and nobody reads: a word joiner between every two
// characters of a word that holds a path, a zero-width space after each separator of a path wider
// than `width`, and a line separator for each line break.
QString laidOut(const QString& text, const QFontMetrics& font, int width) {
  QString shown;
  shown.reserve(text.size() * 2);
  qsizetype wordStart = 0;
  for (qsizetype at = 0; at <= text.size(); ++at) {
    if (at < text.size() && !text[at].isSpace()) continue;
    const QStringView word = QStringView(text).sliced(wordStart, at - wordStart);
    const bool path = word.contains(u'\\') || word.contains(u'/');
    const bool breaksAtSeparators = path && font.horizontalAdvance(word.toString()) > width;
    for (qsizetype in = 0; in < word.size(); ++in) {
      if (path && in > 0) {
        const QChar before = word[in - 1];
        shown += breaksAtSeparators && (before == u'\\' || before == u'/') ? breakHere : joiner;
      }
      shown += word[in];
    }
    if (at < text.size()) shown += text[at] == u'\n' ? QChar(QChar::LineSeparator) : text[at];
    wordStart = at + 1;
  }
  return shown;
}

// Lays the text out at `width` and hands each line to `line`; returns the height.
int layOut(const QString& text, const QFont& font, int width,
           const std::function<void(const QTextLine&, const QString&)>& line) {
  const QString shown = laidOut(text, QFontMetrics(font), width);
  QTextLayout layout(shown, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  qreal height = 0;
  for (QTextLine next = layout.createLine(); next.isValid(); next = layout.createLine()) {
    next.setLineWidth(width);
    next.setPosition(QPointF(0, height));
    height += next.height();
  }
  layout.endLayout();
  for (int index = 0; index < layout.lineCount(); ++index) {
    line(layout.lineAt(index), shown);
  }
  return static_cast<int>(std::ceil(height));
}

}  // namespace

BoxTextLabel::BoxTextLabel(const QString& text, int lineWidth, QWidget* parent)
    : QLabel(text, parent), lineWidth_(lineWidth) {
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
}

QStringList BoxTextLabel::rowsAt(int width) const {
  QStringList rows;
  layOut(text(), font(), width, [&](const QTextLine& line, const QString& shown) {
    rows << shown.mid(line.textStart(), line.textLength()).remove(joiner).remove(breakHere);
  });
  return rows;
}

QSize BoxTextLabel::sizeHint() const {
  // As wide as QLabel makes a text on one line, up to the line width.
  const int natural = QFontMetrics(font())
                          .boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft, text())
                          .width();
  const QMargins margins = contentsMargins();
  const int width = qMin(natural, lineWidth_);
  return {width + margins.left() + margins.right(), heightForWidth(width)};
}

QSize BoxTextLabel::minimumSizeHint() const {
  return sizeHint();
}

int BoxTextLabel::heightForWidth(int width) const {
  const QMargins margins = contentsMargins();
  const int inner = qMax(width - margins.left() - margins.right(), 1);
  return layOut(text(), font(), inner, [](const QTextLine&, const QString&) {}) + margins.top() +
         margins.bottom();
}

void BoxTextLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  const QRect area = contentsRect();
  layOut(text(), font(), area.width(),
         [&](const QTextLine& line, const QString&) { line.draw(&painter, area.topLeft()); });
}
