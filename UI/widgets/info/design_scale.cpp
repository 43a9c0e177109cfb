#include "info/design_scale.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "info/design_layout.h"

namespace {

// The classic dialog font's base units at 96 dots per inch.
constexpr double designBaseWidth = 6;
constexpr double designBaseHeight = 13;
// Each further step when the text does not fit yet.
constexpr double growthStep = 1.04;

// The font's scale over the design's, as Windows derives a dialog's base units from its font:
// the average width of the 52 letters, rounded, and the height of a line.
double fontUnitsScale(const QFont& font, const QScreen* screen) {
  const QFontMetricsF metrics(font);
  const double letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  const double baseWidth = std::floor((letters / 26 + 1) / 2);
  const double perInchX = screen != nullptr ? screen->logicalDotsPerInchX() : 96;
  const double perInchY = screen != nullptr ? screen->logicalDotsPerInchY() : 96;
  const double across = baseWidth / (designBaseWidth * perInchX / 96);
  const double down = std::ceil(metrics.height()) / (designBaseHeight * perInchY / 96);
  return std::max({1.0, across, down});
}

// Whether the text of `box`, laid out line by line as the box lays it out, shows whole in a view
// of `view` pixels without a scroll bar.
bool textFits(const QPlainTextEdit& box, const QSize& view) {
  const QTextDocument* document = box.document();
  const double margin = document->documentMargin();
  const double lineWidth = view.width() - 2 * margin;
  double height = 0;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    QTextLayout layout(block.text(), box.font());
    layout.setTextOption(document->defaultTextOption());
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLeadingIncluded(true);
      line.setLineWidth(lineWidth);
      height += line.height();
    }
    layout.endLayout();
  }
  // As the box counts it: its last line wholly inside its margins, with a pixel to spare.
  return height <= view.height() - 2 * margin - 1;
}

}  // namespace

void scaleDesignToText(DesignLayout& layout, const QPlainTextEdit& box) {
  const QWidget* window = box.window();
  const QScreen* screen = window->screen();
  layout.setScale(1, 1);
  double widest = std::numeric_limits<double>::max();
  double tallest = widest;
  if (screen != nullptr) {
    // Room for the window's frame and title bar beside the client area.
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QSize room = screen->availableGeometry().size() - QSize(titleBar, 2 * titleBar);
    const QSize design = layout.designSize();
    widest = std::max(1.0, static_cast<double>(room.width()) / design.width());
    tallest = std::max(1.0, static_cast<double>(room.height()) / design.height());
  }
  // The text must fit beside a scroll bar too: a box whose bar once showed keeps its narrower
  // width, and so its bar, when the text fits only the wider one.
  const QSize chrome(2 * box.frameWidth() + box.style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                     2 * box.frameWidth());
  const auto fits = [&] { return textFits(box, layout.placeOf(&box).size() - chrome); };
  const double units = fontUnitsScale(box.font(), screen);
  layout.setScale(std::min(units, widest), std::min(units, tallest));
  // Grown alike across and down while the screen has room; then, where it has none across, down
  // alone, which gives the text more lines.
  while (!fits()) {
    const double across = layout.scaleAcross() * growthStep;
    const double down = layout.scaleDown() * growthStep;
    if (down > tallest) return;
    layout.setScale(across <= widest ? across : layout.scaleAcross(), down);
  }
}
