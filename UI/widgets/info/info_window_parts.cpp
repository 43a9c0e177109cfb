#include "info/info_window_parts.h"

#include <QApplication>
#include <QDialog>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include "info/design_layout.h"
#include "info/design_scale.h"

QPushButton* makeOkButton(DesignLayout& layout, const QRect& twips) {
  auto* cmdok = new QPushButton(QStringLiteral("&Ok"), layout.parentWidget());
  cmdok->setObjectName(QStringLiteral("cmdok"));
  cmdok->setAutoDefault(true);
  layout.addControl(cmdok, twips);
  return cmdok;
}

QPlainTextEdit* makeInfoTextBox(DesignLayout& layout, const QString& name, const QRect& twips,
                                bool readOnly) {
  auto* box = new QPlainTextEdit(layout.parentWidget());
  box->setObjectName(name);
  box->setReadOnly(readOnly);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The window grows until the text fits; only a font too large for the screen brings the scroll
  // bar, rather than leave the last lines out of sight.
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  box->setTabChangesFocus(true);
  // A slim margin inside the frame, as the classic text box had: the boxes were laid out for it.
  box->document()->setDocumentMargin(1);
  QPalette colours = box->palette();
  const QColor menuColour = QApplication::palette("QMenu").color(QPalette::Window);
  colours.setColor(QPalette::Base, menuColour);
  colours.setColor(QPalette::Window, menuColour);
  box->setPalette(colours);
  layout.addControl(box, twips);
  return box;
}

void loadWindowAfresh(QDialog* window, DesignLayout& layout, QPushButton* cmdok,
                      QPlainTextEdit* textBox, const QString& text) {
  window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
  textBox->setPlainText(text);
  scaleDesignToText(layout, *textBox);
  layout.activate();
  window->resize(layout.designSize());
  cmdok->setFocus(Qt::OtherFocusReason);
}
