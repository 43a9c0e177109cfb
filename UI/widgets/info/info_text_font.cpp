#include "info/info_text_font.h"

#include <QFont>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <array>

namespace {

// Sizes are tried from the normal one down, in these steps, to the floor: two thirds of the normal
// size, so that a larger system font stays larger, and never less than 8 points, which reads
// as well as the main window's labels.
constexpr double pointStep = 0.5;
constexpr double floorShare = 2.0 / 3.0;
constexpr double smallestPoints = 8.0;
constexpr int smallestPixels = 11;

// Sans serifs made to the metrics of the classic dialog faces (Arial, Arial Narrow), narrower
// than most default faces: at each size they are tried after the dialog's own face, the wider
// first. Those that are not installed are left out; with none, the dialog's face alone is tried.
const std::array<QString, 2> narrowerFamilies{QStringLiteral("Liberation Sans"),
                                              QStringLiteral("Liberation Sans Narrow")};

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
  // As the box counts it: its last line wholly inside its margins, with a pixel to spare.
  return height <= view.height() - 2 * margin - 1;
}

}  // namespace

void fitTextToBox(QPlainTextEdit& box, const QFont& normal) {
  const bool inPoints = normal.pointSizeF() > 0;
  const double normalSize = inPoints ? normal.pointSizeF() : normal.pixelSize();
  const double step = inPoints ? pointStep : 1;
  const double floor =
      qMin(normalSize, qMax(normalSize * floorShare, inPoints ? smallestPoints : smallestPixels));
  QList<QFont> faces{normal};
  for (const QString& family : narrowerFamilies) {
    if (!QFontDatabase::hasFamily(family) || normal.family() == family) continue;
    QFont narrower = normal;
    narrower.setFamilies({family});
    faces << narrower;
  }
  for (double size = normalSize; size >= floor - step / 2; size -= step) {
    for (const QFont& face : faces) {
      const QFont font = withSize(face, size, inPoints);
      if (textFitsBox(box, font)) {
        box.setFont(font);
        return;
      }
    }
  }
  box.setFont(withSize(faces.back(), floor, inPoints));
}
