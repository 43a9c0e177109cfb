/*
 * Keeps each control's rectangle in twips and converts it to pixels whenever it is needed, so a
 * new scale takes effect without touching the stored design. setGeometry() puts the controls in
 * place; it shares pixels() with designSize() and placeOf(), so sizes asked for beforehand match
 * the result.
 */
#include "info/design_layout.h"

#include <QScreen>
#include <QWidget>
#include <QWidgetItem>

#include "layout/twips.h"

DesignLayout::DesignLayout(QWidget* window, const QSize& clientTwips)
    : QLayout(window), clientTwips_(clientTwips) {
  setContentsMargins(0, 0, 0, 0);
}

DesignLayout::~DesignLayout() {
  // The layout owns the items only; deleting a QWidgetItem leaves its widget alone.
  for (const Control& control : controls_) delete control.item;
}

void DesignLayout::addControl(QWidget* control, const QRect& twips) {
  addChildWidget(control);
  controls_.append({new QWidgetItem(control), twips});
  invalidate();
}

void DesignLayout::addItem(QLayoutItem* item) {
  controls_.append({item, QRect()});
}

QLayoutItem* DesignLayout::itemAt(int index) const {
  return index >= 0 && index < controls_.size() ? controls_[index].item : nullptr;
}

QLayoutItem* DesignLayout::takeAt(int index) {
  if (index < 0 || index >= controls_.size()) return nullptr;
  // The caller now owns the item, and later items move down one index.
  return controls_.takeAt(index).item;
}

void DesignLayout::setScale(double across, double down) {
  across_ = across;
  down_ = down;
  invalidate();
}

QRect DesignLayout::pixels(const QRect& twips) const {
  const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : nullptr;
  const Twips units(screen);
  // Scaling the resolution scales every length: at 96 dots per inch, 3000 twips give 200 pixels,
  // and at a scale of 1.5 (144 dots) 300.
  const Twips scaled(units.dotsPerInchX() * across_, units.dotsPerInchY() * down_);
  return scaled.rect(twips.left(), twips.top(), twips.width(), twips.height());
}

QSize DesignLayout::designSize() const {
  return pixels(QRect(QPoint(), clientTwips_)).size();
}

QRect DesignLayout::placeOf(const QWidget* control) const {
  for (const Control& placed : controls_) {
    if (placed.item->widget() == control) return pixels(placed.twips);
  }
  return {};
}

void DesignLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const QSize design = designSize();
  // A window 1000 pixels wide around a design of 800 shifts it by 100; a smaller window shifts
  // nothing, keeping the design's top left corner in view.
  const QPoint offset(qMax(0, (rect.width() - design.width()) / 2),
                      qMax(0, (rect.height() - design.height()) / 2));
  for (const Control& control : controls_) {
    // The design's rectangle as it is, whatever the control's own size policy says.
    control.item->widget()->setGeometry(pixels(control.twips).translated(rect.topLeft() + offset));
  }
}
