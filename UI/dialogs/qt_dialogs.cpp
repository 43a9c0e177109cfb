#include "dialogs/qt_dialogs.h"

#include <QInputDialog>
#include <QMessageBox>

namespace {

QString titleOrDefault(const QString& title) {
  return title.isEmpty() ? applicationTitle : title;
}

QMessageBox::Icon boxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::information:
      return QMessageBox::Information;
    case MessageIcon::exclamation:
      return QMessageBox::Warning;
    case MessageIcon::none:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

void QtDialogs::showMessage(const QString& text, const QString& title, MessageIcon icon) {
  QMessageBox box(boxIcon(icon), titleOrDefault(title), text, QMessageBox::Ok, owner_);
  // Texts carry paths and failure descriptions, never markup: "<b>" in a file name stays "<b>".
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

QString QtDialogs::askText(const QString& prompt, const QString& title) {
  QInputDialog dialog(owner_);
  dialog.setWindowTitle(titleOrDefault(title));
  dialog.setLabelText(prompt);
  dialog.setTextValue(QString());
  if (dialog.exec() != QDialog::Accepted) return QString();
  return dialog.textValue();
}
