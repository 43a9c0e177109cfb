#include "keyboard/enter_clicks_buttons.h"

#include <QKeyEvent>
#include <QPushButton>

void EnterClicksButtons::watch(QPushButton& button) {
  button.installEventFilter(this);
}

bool EnterClicksButtons::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  auto* button = qobject_cast<QPushButton*>(watched);
  // A default button clicks on Enter by itself.
  if (button == nullptr || button->autoDefault() || button->isDefault()) return false;
  // A held key clicks once, as a held space bar does.
  if (!key->isAutoRepeat()) button->click();
  return true;
}
