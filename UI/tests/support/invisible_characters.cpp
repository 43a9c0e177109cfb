#include "support/invisible_characters.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QWidget>

QString invisibleCharacterOf(const QString& text) {
  for (qsizetype at = 0; at < text.size(); ++at) {
    if (text[at].category() == QChar::Other_Format) {
      return QStringLiteral("U+%1 at %2")
          .arg(QString::number(text[at].unicode(), 16).toUpper().rightJustified(4, u'0'))
          .arg(at);
    }
  }
  return {};
}

namespace {

void note(QStringList& found, const QString& what, const QString& text) {
  const QString invisible = invisibleCharacterOf(text);
  if (!invisible.isEmpty())
    found << what + QStringLiteral(" (") + invisible + QStringLiteral("): ") + text;
}

// What the accessible tree under `face` says, as a screen reader walks it.
void walkAccessible(QAccessibleInterface* face, QStringList& found, int depth) {
  if (face == nullptr || depth > 64) return;
  for (const QAccessible::Text kind :
       {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help}) {
    note(found, QStringLiteral("accessible text of ") + face->text(QAccessible::Name),
         face->text(kind));
  }
  for (int index = 0; index < face->childCount(); ++index) {
    walkAccessible(face->child(index), found, depth + 1);
  }
}

}  // namespace

QStringList textsWithInvisibleCharacters(QWidget& window) {
  QStringList found;
  QList<QWidget*> widgets = window.findChildren<QWidget*>();
  widgets.prepend(&window);
  for (QWidget* widget : widgets) {
    const QString name = widget->objectName();
    note(found, name + QStringLiteral(" window title"), widget->windowTitle());
    note(found, name + QStringLiteral(" tool tip"), widget->toolTip());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) note(found, name, button->text());
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) note(found, name, frame->title());
    if (auto* label = qobject_cast<QLabel*>(widget)) note(found, name, label->text());
    for (QAction* action : widget->actions())
      note(found, QStringLiteral("menu item"), action->text());
  }
  walkAccessible(QAccessible::queryAccessibleInterface(&window), found, 0);
  return found;
}
