#pragma once
// Enter, from the main keyboard or the keypad, on a focused command button clicks it, as the space
// bar does. Qt gives Enter to default buttons only, and the window has none.

#include <QObject>

class QPushButton;

class EnterClicksButtons : public QObject {
 public:
  using QObject::QObject;
  // Makes Enter click `button` while it has the focus.
  void watch(QPushButton& button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
