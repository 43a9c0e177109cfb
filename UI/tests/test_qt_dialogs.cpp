// The real boxes and prompts: titles, icons, the OK button, plain text, and what a prompt returns.

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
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

}  // namespace

class TestQtDialogs : public QObject {
  Q_OBJECT

 private slots:
  void messageBoxShowsTextTitleAndIcon_data();
  void messageBoxShowsTextTitleAndIcon();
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
