#include "dialogs/qt_dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>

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

// The width at which the title bar of `dialog` shows its whole title: the title in the title
// bar's font, the window icon before it and up to three buttons after it (close, and minimize and
// maximize where the frame has them), each about as wide as the bar is high.
int titleBarWidth(const QWidget& dialog) {
  const QFontMetrics titleFont(QApplication::font("QMdiSubWindowTitleBar"));
  const int barHeight = qMax(
      dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog), titleFont.height());
  return titleFont.horizontalAdvance(dialog.windowTitle()) + 4 * barHeight;
}

// QMessageBox fixes its own size from its layout's minimum width each time it shows, so the title's
// width goes into the layout: a spacer in the row of the buttons, across the whole box.
void makeRoomForTitle(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  grid->addItem(new QSpacerItem(titleBarWidth(box), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                grid->rowCount() - 1, 0, 1, grid->columnCount());
}

// QInputDialog takes its size from its layout, which lays out its label, field and buttons one
// under the other: the field is made as wide as the title needs within the layout's margins.
void makeRoomForTitle(QInputDialog& dialog) {
  auto* field = dialog.findChild<QLineEdit*>();
  if (field == nullptr) return;
  const QStyle* style = dialog.style();
  const int margins = style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &dialog) +
                      style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, &dialog);
  field->setMinimumWidth(titleBarWidth(dialog) - margins);
}

// Text that the box wraps only at spaces: within a word that holds a path ("c:\tmp\notes.txt",
// "(c:/tmp/a.txt)") a word joiner, which shows nothing, stands between every two characters, as
// the line breaking of Unicode would otherwise break a path after its colon or a backslash.
QString wrappedAtSpaces(const QString& text) {
  static const QChar joiner(0x2060);
  QString shown;
  shown.reserve(text.size());
  qsizetype wordStart = 0;
  for (qsizetype at = 0; at <= text.size(); ++at) {
    if (at < text.size() && !text[at].isSpace()) continue;
    const QStringView word = QStringView(text).sliced(wordStart, at - wordStart);
    const bool path = word.contains(u'\\') || word.contains(u'/');
    for (qsizetype in = 0; in < word.size(); ++in) {
      if (path && in > 0) shown += joiner;
      shown += word[in];
    }
    if (at < text.size()) shown += text[at];
    wordStart = at + 1;
  }
  return shown;
}

}  // namespace

void QtDialogs::showMessage(const QString& text, const QString& title, MessageIcon icon) {
  QMessageBox box(boxIcon(icon), titleOrDefault(title), wrappedAtSpaces(text), QMessageBox::Ok,
                  owner_);
  // Texts carry paths and failure descriptions, never markup: "<b>" in a file name stays "<b>".
  box.setTextFormat(Qt::PlainText);
  makeRoomForTitle(box);
  box.exec();
}

QString QtDialogs::askText(const QString& prompt, const QString& title) {
  QInputDialog dialog(owner_);
  dialog.setWindowTitle(titleOrDefault(title));
  dialog.setLabelText(prompt);
  dialog.setTextValue(QString());
  makeRoomForTitle(dialog);
  if (dialog.exec() != QDialog::Accepted) return QString();
  return dialog.textValue();
}
