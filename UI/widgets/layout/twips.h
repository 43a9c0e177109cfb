#pragma once
// Window layout is given in twips (1/1440 inch); the screen's logical resolution turns them into
// pixels, so the window keeps its proportions at any scale (15 twips a pixel at 96 dpi).

#include <QRect>
#include <QSize>
#include <QtMath>

class QScreen;

class Twips {
 public:
  // The logical resolution of `screen`; 96 dpi when there is none.
  explicit Twips(const QScreen* screen);
  Twips(qreal dotsPerInchX, qreal dotsPerInchY)
      : perTwipX_(dotsPerInchX / 1440.0), perTwipY_(dotsPerInchY / 1440.0) {}

  // Each edge is rounded on its own, so that elements that meet in twips meet in pixels.
  QRect rect(int left, int top, int width, int height) const {
    const int x = horizontal(left), y = vertical(top);
    return {x, y, horizontal(left + width) - x, vertical(top + height) - y};
  }
  QSize size(int width, int height) const { return {horizontal(width), vertical(height)}; }
  qreal dotsPerInchX() const { return perTwipX_ * 1440.0; }
  qreal dotsPerInchY() const { return perTwipY_ * 1440.0; }

 private:
  int horizontal(int twips) const { return qRound(twips * perTwipX_); }
  int vertical(int twips) const { return qRound(twips * perTwipY_); }

  qreal perTwipX_;
  qreal perTwipY_;
};
