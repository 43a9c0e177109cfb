#include "info/info_window_parts.h"

#include <QApplication>
#include <QDialog>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include "info/info_text_font.h"

QPushButton* makeOkButton(QDialog* window, const QRect& geometry) {
  auto* cmdok = new QPushButton(QStringLiteral("&Ok"), window);
  cmdok->setObjectName(QStringLiteral("cmdok"));
  cmdok->setGeometry(geometry);
  cmdok->setAutoDefault(true);
  return cmdok;
}

QPlainTextEdit* makeInfoTextBox(QDialog* window, const QString& name, const QRect& geometry,
                                bool readOnly) {
  auto* box = new QPlainTextEdit(window);
  box->setObjectName(name);
  box->setGeometry(geometry);
  box->setReadOnly(readOnly);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The font is chosen so that the text fits; only a larger system font that still does not fit
  // brings the scroll bar, rather than leave the last lines out of sight.
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  box->setTabChangesFocus(true);
  // A slim margin inside the frame, as the classic text box had: the boxes were laid out for it.
  box->document()->setDocumentMargin(1);
  QPalette colours = box->palette();
  const QColor menuColour = QApplication::palette("QMenu").color(QPalette::Window);
  colours.setColor(QPalette::Base, menuColour);
  colours.setColor(QPalette::Window, menuColour);
  box->setPalette(colours);
  return box;
}

void loadWindowAfresh(QDialog* window, const QSize& clientSize, QPushButton* cmdok,
                      QPlainTextEdit* textBox, const QString& text) {
  window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
  window->resize(clientSize);
  textBox->setPlainText(text);
  fitTextToBox(*textBox, window->font());
  cmdok->setFocus(Qt::OtherFocusReason);
}
