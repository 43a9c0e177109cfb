// The real boxes and prompts: titles, icons, the OK button, plain text, and what a prompt returns.

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <functional>

#include "dialogs/qt_dialogs.h"

namespace {

// Runs `inspect` on the modal dialog that `open` shows, once it is up; `inspect` answers it.
void whileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& inspect) {
  bool seen = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || seen) return;
    seen = true;
    inspect(modal);
    // A failed check leaves the dialog open; closing it lets the test end.
    if (modal->isVisible()) modal->close();
  });
  poll.start(5);
  open();
  poll.stop();
  QVERIFY(seen);
}

// The least width at which a title bar shows `title` whole: the title in the title bar's font,
// and beside it the window icon, the close button and the margins around them, each about as wide
// as the bar is high.
int titleBarNeeds(const QString& title) {
  const QFontMetrics titleFont(QApplication::font("QMdiSubWindowTitleBar"));
  const int barHeight =
      qMax(titleFont.height(), QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight));
  return titleFont.horizontalAdvance(title) + 3 * barHeight;
}

}  // namespace

class TestQtDialogs : public QObject {
  Q_OBJECT

 private slots:
  void messageBoxShowsTextTitleAndIcon_data();
  void messageBoxShowsTextTitleAndIcon();
  void boxIsAsWideAsItsTitleNeeds_data();
  void boxIsAsWideAsItsTitleNeeds();
  void promptIsAsWideAsItsTitleNeeds();
  void longMessageWrapsBetweenWords();
  void promptReturnsTheTypedTextOrNothing_data();
  void promptReturnsTheTypedTextOrNothing();
};

void TestQtDialogs::messageBoxShowsTextTitleAndIcon_data() {
  QTest::addColumn<QString>("title");
  QTest::addColumn<int>("icon");
  QTest::addColumn<QString>("shownTitle");
  QTest::addColumn<int>("shownIcon");
  QTest::newRow("no title, no icon")
      << "" << int(MessageIcon::none) << "RSA" << int(QMessageBox::NoIcon);
  QTest::newRow("information") << "Exit" << int(MessageIcon::information) << "Exit"
                               << int(QMessageBox::Information);
  QTest::newRow("exclamation") << "Decryption error" << int(MessageIcon::exclamation)
                               << "Decryption error" << int(QMessageBox::Warning);
}

void TestQtDialogs::messageBoxShowsTextTitleAndIcon() {
  QFETCH(QString, title);
  QFETCH(int, icon);
  QFETCH(QString, shownTitle);
  QFETCH(int, shownIcon);
  QWidget owner;
  owner.show();
  QtDialogs dialogs;
  dialogs.setOwner(&owner);
  const QString text = QStringLiteral("Cannot open c:\\<b>notes</b>.txt");
  whileModal([&] { dialogs.showMessage(text, title, static_cast<MessageIcon>(icon)); },
             [&](QWidget* modal) {
               auto* box = qobject_cast<QMessageBox*>(modal);
               QVERIFY(box != nullptr);
               QCOMPARE(box->parentWidget(), &owner);
               QCOMPARE(box->windowTitle(), shownTitle);
               QCOMPARE(int(box->icon()), shownIcon);
               // Shown as it is, with word joiners in a path only (see
               // longMessageWrapsBetweenWords).
               QCOMPARE(box->text().remove(QChar(0x2060)), text);
               // A file name that looks like markup is shown as it is.
               QCOMPARE(box->textFormat(), Qt::PlainText);
               QCOMPARE(box->buttons().size(), 1);
               QCOMPARE(box->standardButton(box->buttons().first()), QMessageBox::Ok);
               box->buttons().first()->click();
             });
}

// A message too long for one line wraps between words, never inside a path: each line but the
// last ends at a space, as the box's label lays the text out at its width.
void TestQtDialogs::longMessageWrapsBetweenWords() {
  QWidget owner;
  owner.show();
  QtDialogs dialogs;
  dialogs.setOwner(&owner);
  const QString path = QStringLiteral("c:\\tmp\\rsa-tests\\folder-of-the-run\\notes-decrypted.txt");
  const QString text = QStringLiteral(
                           "The output file %1 is the cipher file (%1); writing it would destroy "
                           "that file. Choose another output file.")
                           .arg(path);
  whileModal(
      [&] {
        dialogs.showMessage(text, QStringLiteral("Decryption error"), MessageIcon::exclamation);
      },
      [&](QWidget* modal) {
        auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label != nullptr && label->wordWrap());
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        QTextOption wrapping = document.defaultTextOption();
        wrapping.setWrapMode(QTextOption::WordWrap);
        document.setDefaultTextOption(wrapping);
        document.setPlainText(label->text());
        document.setTextWidth(label->contentsRect().width());
        document.size();
        int lines = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
          const QTextLayout* layout = block.layout();
          for (int index = 0; index + 1 < layout->lineCount(); ++index) {
            const QTextLine line = layout->lineAt(index);
            const QString row = block.text().mid(line.textStart(), line.textLength());
            QVERIFY2(row.endsWith(u' '), qPrintable(QString(row).remove(QChar(0x2060))));
          }
          lines += layout->lineCount();
        }
        QVERIFY2(lines >= 2, "the message did not wrap");
        qobject_cast<QMessageBox*>(modal)->buttons().first()->click();
      });
}

void TestQtDialogs::boxIsAsWideAsItsTitleNeeds_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("title");
  QTest::newRow("Encryption complete") << "File successfully encrypted"
                                       << "Encryption complete";
  QTest::newRow("n not calculated") << "Wrong file path"
                                    << "n not calculated";
  QTest::newRow("File not selected") << "No file was chosen"
                                     << "File not selected";
  QTest::newRow("a title far longer than the text")
      << "Wrong file path"
      << "Prime number not generated: the output path cannot be written";
}

// The title bar shows the whole title. The text stays as it was, and a short title leaves the
// box as Qt sizes it for its text.
void TestQtDialogs::boxIsAsWideAsItsTitleNeeds() {
  QFETCH(QString, text);
  QFETCH(QString, title);
  QWidget owner;
  owner.show();
  QtDialogs dialogs;
  dialogs.setOwner(&owner);
  int width = 0;
  whileModal([&] { dialogs.showMessage(text, title, MessageIcon::information); },
             [&](QWidget* modal) {
               auto* box = qobject_cast<QMessageBox*>(modal);
               QVERIFY(box != nullptr);
               // Shown as it is, with word joiners in a path only (see
               // longMessageWrapsBetweenWords).
               QCOMPARE(box->text().remove(QChar(0x2060)), text);
               width = box->width();
               box->buttons().first()->click();
             });
  QVERIFY2(width >= titleBarNeeds(title), qPrintable(QString::number(width)));

  // The same text under the application title: Qt's own width, which the text alone needs.
  QMessageBox plain(QMessageBox::Information, QStringLiteral("RSA"), text, QMessageBox::Ok, &owner);
  plain.setTextFormat(Qt::PlainText);
  int plainWidth = 0;
  int shortTitleWidth = 0;
  whileModal([&] { plain.exec(); },
             [&](QWidget* modal) {
               plainWidth = modal->width();
               plain.buttons().first()->click();
             });
  whileModal([&] { dialogs.showMessage(text, QStringLiteral("RSA"), MessageIcon::information); },
             [&](QWidget* modal) {
               shortTitleWidth = modal->width();
               qobject_cast<QMessageBox*>(modal)->buttons().first()->click();
             });
  QVERIFY(plainWidth > 0);
  QCOMPARE(shortTitleWidth, plainWidth);
}

// A prompt's title is shown whole as well.
void TestQtDialogs::promptIsAsWideAsItsTitleNeeds() {
  QtDialogs dialogs;
  const QString title =
      QStringLiteral("Enter path of the file in which n is to be stored, with its folder");
  int width = 0;
  whileModal([&] { dialogs.askText(QStringLiteral("Path"), title); },
             [&](QWidget* modal) {
               width = modal->width();
               qobject_cast<QInputDialog*>(modal)->reject();
             });
  QVERIFY2(width >= titleBarNeeds(title), qPrintable(QString::number(width)));
}

void TestQtDialogs::promptReturnsTheTypedTextOrNothing_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("accept");
  QTest::addColumn<QString>("expected");
  QTest::newRow("OK") << "c:\\zeblo\\output.txt" << true << "c:\\zeblo\\output.txt";
  QTest::newRow("Cancel") << "c:\\zeblo\\output.txt" << false << "";
}

void TestQtDialogs::promptReturnsTheTypedTextOrNothing() {
  QFETCH(QString, typed);
  QFETCH(bool, accept);
  QFETCH(QString, expected);
  QtDialogs dialogs;
  QString answer = QStringLiteral("(not returned)");
  whileModal(
      [&] { answer = dialogs.askText(QStringLiteral("Enter the number of bits"), QString()); },
      [&](QWidget* modal) {
        auto* prompt = qobject_cast<QInputDialog*>(modal);
        QVERIFY(prompt != nullptr);
        QCOMPARE(prompt->windowTitle(), QStringLiteral("RSA"));
        QCOMPARE(prompt->labelText(), QStringLiteral("Enter the number of bits"));
        auto* field = prompt->findChild<QLineEdit*>();
        QVERIFY(field != nullptr);
        QCOMPARE(field->text(), QString());
        QTest::keyClicks(field, typed);
        if (accept) {
          prompt->accept();
        } else {
          prompt->reject();
        }
      });
  QCOMPARE(answer, expected);
}

QTEST_MAIN(TestQtDialogs)
#include "test_qt_dialogs.moc"
