#include "dialogs/qt_dialogs.h"

#include "dialogs/box_text_label.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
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

// The width at which QMessageBox wraps a long text: half the screen, at most 500 pixels (its own
// rule), less the icon's column beside the text.
int wrapWidthOf(const QMessageBox& box) {
  const QScreen* screen = box.screen();
  const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : 1024;
  const QStyle* style = box.style();
  const int iconColumn = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box) +
                         style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &box);
  return qMin(screenWidth / 2, 500) - qMax(iconColumn, 0);
}

// Puts a BoxTextLabel in the place of the box's own label `name`, which stays, hidden, with the
// same text: the box copies its texts from it for Ctrl+C.
void layOutWithOwnRules(QMessageBox& box, const char* name, int lineWidth) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  auto* label = box.findChild<QLabel*>(QString::fromLatin1(name));
  if (grid == nullptr || label == nullptr || label->text().isEmpty()) return;
  const int index = grid->indexOf(label);
  if (index < 0) return;
  int row = 0;
  int column = 0;
  int rows = 0;
  int columns = 0;
  grid->getItemPosition(index, &row, &column, &rows, &columns);
  auto* shown = new BoxTextLabel(label->text(), lineWidth, &box);
  shown->setObjectName(QString::fromLatin1(name) + QStringLiteral("_shown"));
  shown->setAlignment(label->alignment());
  shown->setContentsMargins(label->contentsMargins());
  label->hide();
  grid->addWidget(shown, row, column, rows, columns);
}

}  // namespace

void QtDialogs::showMessage(const QString& text, const QString& title, MessageIcon icon,
                            const QString& informative) {
  QMessageBox box(boxIcon(icon), titleOrDefault(title), text, QMessageBox::Ok, owner_);
  // Texts carry paths and failure descriptions, never markup: "<b>" in a file name stays "<b>".
  box.setTextFormat(Qt::PlainText);
  if (!informative.isEmpty()) box.setInformativeText(informative);
  const int lineWidth = wrapWidthOf(box);
  for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
    layOutWithOwnRules(box, name, lineWidth);
  }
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
