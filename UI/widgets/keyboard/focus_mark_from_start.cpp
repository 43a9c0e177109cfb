#include "keyboard/focus_mark_from_start.h"

#include <QEvent>
#include <QWidget>

FocusMarkFromStart::FocusMarkFromStart(QWidget& window) : QObject(&window) {
  window.installEventFilter(this);
}

bool FocusMarkFromStart::eventFilter(QObject* watched, QEvent* event) {
  // Showing a window clears the mark's flag, so it is set again each time the window shows.
  if (event->type() == QEvent::Show)
    static_cast<QWidget*>(watched)->setAttribute(Qt::WA_KeyboardFocusChange);
  return false;
}
