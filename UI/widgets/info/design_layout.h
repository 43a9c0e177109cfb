#pragma once
// The controls of the About and Help windows at the places their design gives in twips, measured
// in units of the window's font, as Windows lays dialogs out in dialog units: at a scale of 1 one
// twip is what the screen's resolution makes it (15 to a pixel at 96 dots per inch), the size the
// design was drawn for with the classic 8-point dialog font; at a larger scale the window and
// every control grow in proportion. In a window larger than the design (maximized, or resized by
// the user) the controls keep their places relative to each other, centred in the window.

#include <QLayout>
#include <QList>
#include <QRect>

class DesignLayout : public QLayout {
 public:
  // The window's client area is `clientTwips` in the design.
  DesignLayout(QWidget* window, const QSize& clientTwips);
  ~DesignLayout() override;

  // Places `control`, a child of the window, at `twips` of the design.
  void addControl(QWidget* control, const QRect& twips);
  // 1 at the design's own font; the window's font units over the design's (see design_scale.h).
  // Across and down alike, unless the screen leaves no room across.
  void setScale(double across, double down);
  double scaleAcross() const { return across_; }
  double scaleDown() const { return down_; }
  // The design's client area at the scale, in pixels.
  QSize designSize() const;
  // Where `control` goes at the scale, from the top left of the design's client area.
  QRect placeOf(const QWidget* control) const;
  // `twips` of the design at the scale, in pixels.
  QRect pixels(const QRect& twips) const;

  void addItem(QLayoutItem* item) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override { return static_cast<int>(controls_.size()); }
  QSize sizeHint() const override { return designSize(); }
  QSize minimumSize() const override { return designSize(); }
  void setGeometry(const QRect& rect) override;

 private:
  struct Control {
    QLayoutItem* item;
    QRect twips;
  };
  QList<Control> controls_;
  QSize clientTwips_;
  double across_ = 1;
  double down_ = 1;
};
