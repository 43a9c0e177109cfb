// The keyboard in the main window: Alt+N goes to the "&Next >>" button that is seen, never to one
// covered by it; Enter clicks the focused command button as the space bar does; the focus mark
// shows from the start. With scripted dialogs and the recording engine.

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "engine/engine_binding.h"
#include "filechooser/drive_list.h"
#include "filechooser/file_list.h"
#include "keyboard/keyboard_rules.h"
#include "recording_engine.h"
#include "support/chooser.h"
#include "support/recorded_calls.h"
#include "support/test_drives.h"
#include "support/test_files.h"
#include "support/textbook_key.h"
#include "support/window_fixture.h"
#include "support/wizard_clicks.h"
#include "support/wizard_state.h"

namespace {

const QString goodbye = QStringLiteral("Goodbye! | Exit | information");
const QString selectOperation =
    QStringLiteral("Select operation (encryption/decryption) | Go click | information");

// Alt+N as the user types it: to the widget with the keyboard focus.
void pressAltN() {
  QWidget* focus = QApplication::focusWidget();
  QVERIFY(focus != nullptr);
  QTest::keyClick(focus, Qt::Key_N, Qt::AltModifier);
}

}  // namespace

class TestKeyboard : public WindowFixture {
  Q_OBJECT

  QTemporaryDir folder_;
  EngineBinding engine_{QStringLiteral("recordingengine"), QStringLiteral(RECORDING_ENGINE_DIR)};

  QString native(const QString& name) const { return folder_.filePath(name); }
  void select(const QString& name) { selectOrFail(*window_, native(name)); }

  void activateWindow() {
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  // A decryption waiting at its step 3, then an encryption started from the File menu: both
  // wizards' "Next >>" buttons are shown, the encryption's on top.
  void decryptionAtStep3ThenEncryptionStarted() {
    runUpToStep3(*window_, Wizard::decryption, folder_.path(), QStringLiteral("cipher.txt"));
    select(QStringLiteral("plain.txt"));
    ui().mnufileencrypt->trigger();
    QVERIFY(takeMessages(*dialogs_).endsWith(instructionsForE));
    QCOMPARE(wizardState(*window_).first(2), (QStringList{"cmdencstep2", "cmddecstep3 covered"}));
    select(QStringLiteral("e.txt"));
    activateWindow();
    // Where the user who has just picked the key file has the focus.
    ui().filelist->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui().filelist));
  }

 private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    textbook::writeKeyFiles(folder_.path());
    writeFile(native("plain.txt"), "Hi\r\n");
    writeFile(native("cipher.txt"), "72+105+\r\n");
  }

  void init() {
    recording_reset();
    openWindow(engine_, testDriveTable(folder_.path()));
  }

  void cleanup() { closeWindow(); }

  // The case that was seen: Alt+N moved the focus to the decryption's covered button, and the
  // space bar then ran the decryption's step 3, which asked for its output path.
  void altNRunsTheNextButtonThatIsSeen() {
    decryptionAtStep3ThenEncryptionStarted();
    const QStringList decryption = decryptionVariables(*window_);
    pressAltN();
    // A click by access key is animated: it lands a moment after the key.
    QTRY_COMPARE(dialogs_->messages().size(), 1);
    QCOMPARE(takeMessages(*dialogs_), QStringList{instructionsForN});
    QCOMPARE(window_->encryptionPaths().keyfile, driveC(native("e.txt")));
    QCOMPARE(wizardState(*window_).first(2), (QStringList{"cmdencstep3", "cmddecstep3 covered"}));
    QVERIFY(QApplication::focusWidget() != ui().cmddecstep3);
    // The space bar on what has the focus now asks for no output path (ScriptedDialogs fails on
    // an unexpected prompt) and leaves the decryption where it was.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(dialogs_->prompts().size(), 0);
    QCOMPARE(decryptionVariables(*window_), decryption);

    // Again with the encryption at step 3: its button is the one seen, and Alt+N runs it.
    select(QStringLiteral("n.txt"));
    dialogs_->answer(driveC(native("out.txt")));
    pressAltN();
    QTRY_COMPARE(dialogs_->prompts().size(), 1);
    QTRY_VERIFY(!recordedCalls().filter(QStringLiteral("encryptmsg(72|")).isEmpty());
    QCOMPARE(recordedCalls().filter(QStringLiteral("decryptmsg(")), QStringList());
    QCOMPARE(decryptionVariables(*window_), decryption);
  }

  // Once the button on top is gone, the one under it is seen and takes Alt+N again.
  void altNReachesTheLowerButtonOnceItIsUncovered() {
    decryptionAtStep3ThenEncryptionStarted();
    ui().cmdencstep2->hide();
    select(QStringLiteral("n.txt"));
    dialogs_->answer(QString());  // cancels the decryption's output prompt
    pressAltN();
    QTRY_COMPARE(dialogs_->prompts().size(), 1);
    QCOMPARE(dialogs_->prompts().first().title, QStringLiteral("Output file path"));
    QCOMPARE(window_->decryptionPaths().nfile, driveC(native("n.txt")));
  }

  // The rule holds for any buttons of a window: a button wholly under a shown sibling above it
  // gives up its access key until it is seen again; a partly covered one keeps it.
  void aCoveredButtonTakesNoAccessKey_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("clicked");
    QTest::newRow("lower covered by upper") << ""
                                            << "upper";
    QTest::newRow("upper hidden") << "hide upper"
                                  << "lower";
    QTest::newRow("upper moved away") << "move upper"
                                      << "focus only";
    QTest::newRow("upper moved half away") << "move upper half"
                                           << "focus only";
    QTest::newRow("upper shrunk") << "shrink upper"
                                  << "focus only";
    QTest::newRow("lower raised over upper") << "raise lower"
                                             << "lower";
    QTest::newRow("upper hidden, then shown") << "hide upper, show upper"
                                              << "upper";
    QTest::newRow("a wider widget added on top") << "add label"
                                                 << "nothing";
  }
  void aCoveredButtonTakesNoAccessKey() {
    QFETCH(QString, change);
    QFETCH(QString, clicked);
    QWidget window;
    window.resize(300, 200);
    auto* lower = new QPushButton(QStringLiteral("&Next >>"), &window);
    auto* upper = new QPushButton(QStringLiteral("&Next >>"), &window);
    auto* other = new QPushButton(QStringLiteral("&Other"), &window);
    for (QPushButton* button : {lower, upper}) button->setGeometry(20, 20, 80, 30);
    other->setGeometry(20, 120, 80, 30);
    applyWindowsKeyboardRules(window);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    for (const QString& step : change.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
      if (step == u"hide upper") upper->hide();
      if (step == u"show upper") upper->show();
      if (step == u"move upper") upper->move(150, 20);
      if (step == u"move upper half") upper->move(60, 20);
      if (step == u"shrink upper") upper->resize(40, 30);
      if (step == u"raise lower") lower->raise();
      if (step == u"add label") {
        auto* cover = new QWidget(&window);
        cover->setGeometry(10, 10, 200, 50);
        cover->show();
      }
    }
    QStringList clicks;
    connect(lower, &QPushButton::clicked, this, [&] { clicks << "lower"; });
    connect(upper, &QPushButton::clicked, this, [&] { clicks << "upper"; });
    other->setFocus();
    QTest::keyClick(other, Qt::Key_N, Qt::AltModifier);
    // A click by access key is animated: the button goes down at the key and the click lands when
    // it comes up again. A button that the key does not click never goes down.
    QTRY_VERIFY(!lower->isDown() && !upper->isDown());
    const bool bothCanBeSeen = clicked == u"focus only";
    if (bothCanBeSeen) {
      // Two buttons that can both be seen share the key: Qt moves the focus to one of them.
      QCOMPARE(clicks, QStringList());
      QVERIFY(lower->hasFocus() || upper->hasFocus());
    } else if (clicked == u"nothing") {
      QCOMPARE(clicks, QStringList());
      QVERIFY(other->hasFocus());
    } else {
      QCOMPARE(clicks, QStringList{clicked});
    }
    // The other button's own key is untouched.
    QVERIFY(!other->shortcut().isEmpty());
  }

  // Enter and the keypad's Enter on Go, Next, Reset and Exit do what a click does.
  void enterClicksTheFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    for (const char* name : {"cmdgo", "cmdencstep2", "cmdreset", "cmdexit"}) {
      QTest::addRow("%s, Enter", name) << name << int(Qt::Key_Return) << int(Qt::NoModifier);
      QTest::addRow("%s, keypad Enter", name)
          << name << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
  }
  void enterClicksTheFocusedButton() {
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    if (button == u"cmdencstep2" || button == u"cmdreset") {
      select(QStringLiteral("plain.txt"));
      ui().mnufileencrypt->trigger();
      QCOMPARE(takeMessages(*dialogs_), QStringList{instructionsForE});
      select(QStringLiteral("e.txt"));
    }
    auto* target = window_->findChild<QPushButton*>(button);
    QVERIFY(target != nullptr);
    activateWindow();
    target->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (button == u"cmdgo") {
      QCOMPARE(takeMessages(*dialogs_), QStringList{selectOperation});
    } else if (button == u"cmdencstep2") {
      QCOMPARE(takeMessages(*dialogs_), QStringList{instructionsForN});
      QCOMPARE(window_->encryptionPaths().keyfile, driveC(native("e.txt")));
    } else if (button == u"cmdreset") {
      QCOMPARE(wizardState(*window_), homeState());
      QCOMPARE(window_->encryptionPaths().srcfile, QString());
    } else {
      QCOMPARE(takeMessages(*dialogs_), QStringList{goodbye});
      QVERIFY(!window_->isVisible());
    }
  }

  // A held Enter clicks once, as a held space bar does; Enter with Ctrl or Alt clicks nothing.
  void heldOrModifiedEnterClicksOnce() {
    activateWindow();
    ui().cmdgo->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), ui().cmdgo);
    QTest::sendKeyEvent(QTest::Press, ui().cmdgo, Qt::Key_Return, QString(), Qt::NoModifier);
    for (int repeat = 0; repeat < 3; ++repeat) {
      QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
      QApplication::sendEvent(ui().cmdgo, &held);
    }
    QTest::sendKeyEvent(QTest::Release, ui().cmdgo, Qt::Key_Return, QString(), Qt::NoModifier);
    QCOMPARE(takeMessages(*dialogs_), QStringList{selectOperation});
    QTest::keyClick(ui().cmdgo, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(ui().cmdgo, Qt::Key_Return, Qt::AltModifier);
    QCOMPARE(takeMessages(*dialogs_), QStringList());
  }

  // Enter on an option button or a list is theirs: it clicks no button.
  void enterElsewhereClicksNothing() {
    activateWindow();
    ui().optencdec[0]->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), ui().optencdec[0]);
    QTest::keyClick(ui().optencdec[0], Qt::Key_Return);
    QCOMPARE(takeMessages(*dialogs_), QStringList());
    QCOMPARE(wizardState(*window_), homeState());
  }

  // The drive list holds the focus at start-up and shows its focus mark at once, before any Tab.
  void focusMarkShowsFromTheStart() {
    activateWindow();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui().drvlist));
    QVERIFY(window_->testAttribute(Qt::WA_KeyboardFocusChange));
    const QImage marked = ui().drvlist->grab().toImage();
    // Without the flag Qt draws the list with no mark: the two pictures differ by the mark.
    window_->setAttribute(Qt::WA_KeyboardFocusChange, false);
    const QImage unmarked = ui().drvlist->grab().toImage();
    QVERIFY(marked != unmarked);
  }
};

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
