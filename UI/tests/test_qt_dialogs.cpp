// The real boxes and prompts: titles, icons, the OK button, plain text, and what a prompt returns.

#include <QAccessible>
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

#include "dialogs/box_text_label.h"
#include "dialogs/qt_dialogs.h"
#include "support/invisible_characters.h"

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
  void longPathBreaksAtItsSeparatorsInsideTheBox();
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
               QCOMPARE(box->text(), text);
               // A file name that looks like markup is shown as it is.
               QCOMPARE(box->textFormat(), Qt::PlainText);
               QCOMPARE(box->buttons().size(), 1);
               QCOMPARE(box->standardButton(box->buttons().first()), QMessageBox::Ok);
               box->buttons().first()->click();
             });
}

// The label that shows the box's text `name` ("qt_msgbox_label", "qt_msgbox_informativelabel"),
// and its rows as it lays them out at its width.
const BoxTextLabel* shownLabel(QWidget* box, const char* name) {
  return box->findChild<BoxTextLabel*>(QString::fromLatin1(name) + QStringLiteral("_shown"));
}
QStringList rowsOf(const BoxTextLabel& label) {
  return label.rowsAt(label.contentsRect().width());
}

// What a screen reader reads of `widget`.
QString accessibleNameOf(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  return face == nullptr ? QStringLiteral("(none)") : face->text(QAccessible::Name);
}

// A message too long for one line wraps between words, never inside a path that fits on a line:
// each row but the last ends at a space. The texts themselves hold no invisible character.
void TestQtDialogs::longMessageWrapsBetweenWords() {
  QWidget owner;
  owner.show();
  QtDialogs dialogs;
  dialogs.setOwner(&owner);
  const QString path = QStringLiteral("c:\\tmp\\rsa-tests\\folder-of-the-run\\notes-decrypted.txt");
  const QString cipher = QStringLiteral("c:\\tmp\\rsa-tests\\folder-of-the-run\\notes.cipher");
  const QString text = QStringLiteral(
                           "The output file %1 is the file to decrypt (%2); writing it would "
                           "destroy that file. Choose another output file.")
                           .arg(path, cipher);
  const QString cause =
      QStringLiteral("The cipher file \"%1\" was changed within the run.").arg(path);
  whileModal(
      [&] {
        dialogs.showMessage(text, QStringLiteral("Decryption error"), MessageIcon::exclamation,
                            cause);
      },
      [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QCOMPARE(box->text(), text);
        QCOMPARE(box->informativeText(), cause);
        for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
          const BoxTextLabel* label = shownLabel(modal, name);
          QVERIFY(label != nullptr && label->isVisible());
          QCOMPARE(invisibleCharacterOf(label->text()), QString());
          QCOMPARE(label->text(), QString::fromLatin1(name) == "qt_msgbox_label" ? text : cause);
          QCOMPARE(accessibleNameOf(const_cast<BoxTextLabel*>(label)), label->text());
          QCOMPARE(label->textFormat(), Qt::PlainText);
          const QStringList rows = rowsOf(*label);
          QVERIFY2(rows.size() >= 2, name);
          for (int index = 0; index + 1 < rows.size(); ++index) {
            QVERIFY2(rows[index].endsWith(u' '), qPrintable(rows[index]));
          }
        }
        box->buttons().first()->click();
      });
}

// A path of 230 characters without a space breaks at its separators and stays inside its box.
void TestQtDialogs::longPathBreaksAtItsSeparatorsInsideTheBox() {
  QWidget owner;
  owner.show();
  QtDialogs dialogs;
  dialogs.setOwner(&owner);
  QString path = QStringLiteral("c:");
  while (path.size() < 230) path += QStringLiteral("\\folder-%1").arg(path.size());
  path = path.left(226) + QStringLiteral(".txt");
  QCOMPARE(path.size(), 230);
  const QString cause = QStringLiteral("The e file \"%1\" cannot be read.").arg(path);
  whileModal(
      [&] {
        dialogs.showMessage(QStringLiteral("Wrong file path"), QStringLiteral("Encrypt message"),
                            MessageIcon::information, cause);
      },
      [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QCOMPARE(box->informativeText(), cause);
        const BoxTextLabel* label = shownLabel(modal, "qt_msgbox_informativelabel");
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(), cause);
        QCOMPARE(invisibleCharacterOf(label->text()), QString());
        QCOMPARE(accessibleNameOf(const_cast<BoxTextLabel*>(label)), cause);
        // Ctrl+C (on Windows) copies the box's own labels, which hold the texts as they are.
        QCOMPARE(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text(),
                 QStringLiteral("Wrong file path"));
        QCOMPARE(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))->text(),
                 cause);
        const QStringList rows = rowsOf(*label);
        QVERIFY2(rows.size() >= 3, qPrintable(rows.join(u'|')));
        const QFontMetrics font(label->font());
        for (int index = 0; index < rows.size(); ++index) {
          const QString& shown = rows[index];
          QVERIFY2(font.horizontalAdvance(shown.trimmed()) <= label->contentsRect().width(),
                   qPrintable(shown));
          if (index + 1 < rows.size() && !shown.endsWith(u' ')) {
            QVERIFY2(shown.endsWith(u'\\'), qPrintable(shown));
          }
        }
        QVERIFY(label->geometry().right() <= box->contentsRect().right());
        QVERIFY2(box->width() < 800, qPrintable(QString::number(box->width())));
        box->buttons().first()->click();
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
               QCOMPARE(box->text(), text);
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
