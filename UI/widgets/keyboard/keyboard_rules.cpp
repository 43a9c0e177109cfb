#include "keyboard/keyboard_rules.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QSet>
#include <QWidget>

#include "keyboard/covered_mnemonics.h"
#include "keyboard/enter_clicks_buttons.h"
#include "keyboard/focus_mark_from_start.h"

void applyWindowsKeyboardRules(QWidget& window) {
  new FocusMarkFromStart(window);
  auto* enter = new EnterClicksButtons(&window);
  QSet<QWidget*> buttonHolders;
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    // Buttons of the window's own dialogs follow their own rules.
    if (button->window() != &window) continue;
    // Only a button with an access key or shortcut can be reached by a covered one's keys.
    if (!button->shortcut().isEmpty()) buttonHolders.insert(button->parentWidget());
    if (auto* command = qobject_cast<QPushButton*>(button)) enter->watch(*command);
  }
  for (QWidget* holder : buttonHolders) new CoveredButtonMnemonics(*holder);
}
