#include "info/info_text_font.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// Sizes are tried from the normal one down, in these steps, to the floor: two thirds of the normal
// size, so that a larger system font stays larger, and never less than a size that still reads on
// screen.
constexpr double pointStep = 0.5;
constexpr double floorShare = 2.0 / 3.0;
constexpr double smallestPoints = 7.0;
constexpr int smallestPixels = 9;

QFont withSize(QFont font, double size, bool inPoints) {
  if (inPoints) {
    font.setPointSizeF(size);
  } else {
    font.setPixelSize(static_cast<int>(size));
  }
  return font;
}

// Whether the text of `box`, laid out line by line as the box lays it out, shows whole at `font`
// without a scroll bar.
bool textFitsBox(const QPlainTextEdit& box, const QFont& font) {
  const QTextDocument* document = box.document();
  const double margin = document->documentMargin();
  // The box's view without a scroll bar: all of it inside the frame.
  const QSize view = box.contentsRect().size();
  const double lineWidth = view.width() - 2 * margin;
  double height = 0;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    QTextLayout layout(block.text(), font);
    layout.setTextOption(document->defaultTextOption());
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLeadingIncluded(true);
      line.setLineWidth(lineWidth);
      height += line.height();
    }
    layout.endLayout();
  }
  return height <= view.height() - 2 * margin;
}

}  // namespace

void fitTextToBox(QPlainTextEdit& box, const QFont& normal) {
  const bool inPoints = normal.pointSizeF() > 0;
  const double normalSize = inPoints ? normal.pointSizeF() : normal.pixelSize();
  const double step = inPoints ? pointStep : 1;
  const double floor =
      qMin(normalSize, qMax(normalSize * floorShare, inPoints ? smallestPoints : smallestPixels));
  double size = normalSize;
  while (size - step >= floor && !textFitsBox(box, withSize(normal, size, inPoints))) size -= step;
  box.setFont(withSize(normal, size, inPoints));
}
