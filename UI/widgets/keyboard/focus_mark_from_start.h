#pragma once
// Draws the focus mark from the moment a window opens. Qt draws it only after the focus has moved
// by keyboard, so the control that holds the focus at start-up would show none until the first
// Tab.

#include <QObject>

class QWidget;

class FocusMarkFromStart : public QObject {
 public:
  // Watches `window` (its parent) for as long as it lives.
  explicit FocusMarkFromStart(QWidget& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
