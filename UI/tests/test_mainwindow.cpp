// The main window: its elements and menus, the home state after start-up, Reset, Exit, the close
// box and the window-wide shortcuts.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "display/decrypted_text_view.h"
#include "engine/engine_binding.h"
#include "filechooser/drive_list.h"
#include "filechooser/file_list.h"
#include "filechooser/folder_list.h"
#include "mainwindow/frmRSA.h"
#include "recording_engine.h"
#include "support/chooser.h"
#include "support/scripted_dialogs.h"
#include "support/test_drives.h"
#include "support/test_files.h"
#include "support/window_fixture.h"
#include "support/wizard_clicks.h"
#include "support/wizard_state.h"

namespace {

// What can be seen of the window and what it holds, for before-and-after comparisons.
QString snapshot(frmRSA& window) {
  const WindowElements e = elementsOf(window);
  QStringList parts;
  parts << e.drvlist->Drive() << e.dirlist->Path() << e.filelist->Path()
        << QString::number(e.filelist->ListIndex()) << e.frameselfile->title();
  for (QWidget* element :
       std::initializer_list<QWidget*>{e.cmdgo, e.cmddecstep2, e.cmddecstep3, e.cmdencstep2,
                                       e.cmdencstep3, e.txtfile, e.framedecfile}) {
    parts << element->objectName() + (element->isVisibleTo(&window) ? u'+' : u'-') +
                 (element->isEnabled() ? u'E' : u'e');
  }
  parts << e.txtfile->toPlainText();
  for (QRadioButton* option : e.optencdec) parts << QString(option->isChecked() ? u'x' : u'o');
  parts << encryptionVariables(window) << decryptionVariables(window);
  return parts.join(u" | ");
}

// The snapshot `home` with the decrypted text "Hi" of an earlier run kept in the hidden display,
// as Reset leaves it.
QString homeKeepingText(QString home) {
  return home.replace(QStringLiteral("framedecfile-E |  | "),
                      QStringLiteral("framedecfile-E | Hi\n | "));
}

QStringList visibleFilesOfRoot() {
  // The root of drive "c:": "/", or on Windows the system drive's root.
  const QDir root(QDir::rootPath());
  QStringList names;
  for (const QString& name : root.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
    if (!name.startsWith(u'.')) names << name;
  }
  return names;
}

QString accessibleName(QObject* object) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  return face == nullptr ? QStringLiteral("(none)") : face->text(QAccessible::Name);
}

}  // namespace

class TestMainWindow : public WindowFixture {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void homeStateAfterStartUp();
  void elementsLieWhereTheLayoutPutsThem_data();
  void elementsLieWhereTheLayoutPutsThem();
  void framesLieBehindAndNextButtonsStack();
  void tabOrderFollowsTheTable();
  void noButtonIsADefault();
  void windowHasAFixedSizeAndNoMaximizeButton();
  void menusHoldTheirItems();
  void everyElementHasAnAccessibleName();
  void resetRightAfterStartUpChangesNothing();
  void resetBringsTheChooserBackToC();
  void resetWhileAWizardWaits_data();
  void resetWhileAWizardWaits();
  void exitSaysGoodbyeThenCloses_data();
  void exitSaysGoodbyeThenCloses();
  void closeBoxClosesSilently();
  void resetShortcutWorksFromAnywhere_data();
  void resetShortcutWorksFromAnywhere();
  void decryptedTextCopiesInTheWindow();
  void aboutShortcutOpensTheAboutWindow();

 private:
  void showAndActivate();
  void completeRun(Wizard wizard);

  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<EngineBinding> engine_;
};

void TestMainWindow::init() {
  recording_reset();
  folder_ = std::make_unique<QTemporaryDir>();
  QVERIFY(folder_->isValid());
  const QDir folder(folder_->path());
  QVERIFY(folder.mkpath(QStringLiteral("sub")));
  for (const char* name : {"plain.txt", "sub/plain.txt", "sub/e.txt", "sub/d.txt", "sub/n.txt"}) {
    writeFile(folder.filePath(QString::fromLatin1(name)), "5\r\n");
  }
  writeFile(folder.filePath(QStringLiteral("sub/cipher.txt")), "72+105+\r\n");
  engine_ = std::make_unique<EngineBinding>(QStringLiteral("recordingengine"),
                                            QStringLiteral(RECORDING_ENGINE_DIR));
  openWindow(*engine_, testDriveTable(folder_->path()), Showing::notShown);
}

void TestMainWindow::cleanup() {
  closeWindow();
  engine_.reset();
  folder_.reset();
}

void TestMainWindow::showAndActivate() {
  window_->show();
  window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

// A completed run of `wizard` on the files of sub/, as a user clicks it through: what it leaves
// behind is its paths and, for a decryption, the decrypted text "Hi" on show.
void TestMainWindow::completeRun(Wizard wizard) {
  const QDir sub(folder_->filePath(QStringLiteral("sub")));
  const bool encrypting = wizard == Wizard::encryption;
  runUpToStep3(*window_, wizard, sub.path(),
               encrypting ? QStringLiteral("plain.txt") : QStringLiteral("cipher.txt"));
  dialogs_->answer(driveC(sub.filePath(QStringLiteral("out.txt"))));
  click(encrypting ? ui().cmdencstep3 : ui().cmddecstep3);
  QCOMPARE(takeMessages(*dialogs_).constLast(),
           encrypting
               ? QStringLiteral("File successfully encrypted | Encryption complete | information")
               : QStringLiteral("File successfully decrypted | Decryption complete | information"));
}

void TestMainWindow::homeStateAfterStartUp() {
  showAndActivate();
  frmRSA& w = *window_;
  const WindowElements e = ui();
  QCOMPARE(w.windowTitle(), QStringLiteral("RSA"));
  QCOMPARE(e.drvlist->Drive(), QStringLiteral("c:"));
  QCOMPARE(e.dirlist->Path(), QStringLiteral("c:\\"));
  QCOMPARE(e.filelist->Path(), QStringLiteral("c:\\"));
  QCOMPARE(itemsOf(*e.filelist), visibleFilesOfRoot());
  QCOMPARE(e.filelist->ListIndex(), short{-1});
  for (QPushButton* next : {e.cmddecstep2, e.cmddecstep3, e.cmdencstep2, e.cmdencstep3}) {
    QVERIFY2(!next->isVisible(), qPrintable(next->objectName()));
  }
  QVERIFY(e.cmdgo->isVisible() && e.cmdgo->isEnabled());
  QVERIFY(!e.txtfile->isVisible());
  QVERIFY(!e.framedecfile->isVisible());
  QVERIFY(QAccessible::queryAccessibleInterface(e.txtfile)->state().readOnly);
  QVERIFY(e.txtfile->toPlainText().isEmpty());
  QVERIFY(!e.optencdec[0]->isChecked() && !e.optencdec[1]->isChecked());
  QCOMPARE(e.optencdec[0]->text(), QStringLiteral("Encrypt"));
  QCOMPARE(e.optencdec[1]->text(), QStringLiteral("Decrypt"));
  QCOMPARE(e.frameselfile->title(), QStringLiteral("Select File to encrypt/decrypt"));
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e.drvlist));
  QCOMPARE(encryptionVariables(w) + decryptionVariables(w), QStringList(6, QString()));
  QCOMPARE(dialogs_->messages().size(), 0);
  // The option buttons form one group.
  e.optencdec[1]->click();
  e.optencdec[0]->click();
  QVERIFY(e.optencdec[0]->isChecked() && !e.optencdec[1]->isChecked());
}

void TestMainWindow::elementsLieWhereTheLayoutPutsThem_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("twips");
  QTest::newRow("drvlist") << "drvlist" << QRect(840, 600, 2055, 315);
  QTest::newRow("dirlist") << "dirlist" << QRect(840, 1080, 2055, 1890);
  QTest::newRow("filelist") << "filelist" << QRect(3000, 600, 1815, 2430);
  QTest::newRow("frameselfile") << "frameselfile" << QRect(600, 240, 4455, 3015);
  QTest::newRow("frameencdec") << "frameencdec" << QRect(5520, 240, 2055, 1335);
  QTest::newRow("txtfile") << "txtfile" << QRect(840, 3840, 6615, 1815);
  QTest::newRow("optencdec(0)") << "optencdec(0)" << QRect(5640, 720, 1095, 195);
  QTest::newRow("optencdec(1)") << "optencdec(1)" << QRect(5640, 1080, 1095, 315);
  QTest::newRow("cmdgo") << "cmdgo" << QRect(6720, 840, 615, 375);
  QTest::newRow("cmddecstep2") << "cmddecstep2" << QRect(5520, 1800, 975, 375);
  QTest::newRow("cmddecstep3") << "cmddecstep3" << QRect(5520, 1800, 975, 375);
  QTest::newRow("cmdencstep2") << "cmdencstep2" << QRect(5520, 1800, 975, 375);
  QTest::newRow("cmdencstep3") << "cmdencstep3" << QRect(5520, 1800, 975, 375);
  QTest::newRow("framedecfile") << "framedecfile" << QRect(600, 3480, 7095, 2415);
  QTest::newRow("cmdreset") << "cmdreset" << QRect(5640, 2760, 855, 375);
  QTest::newRow("cmdexit") << "cmdexit" << QRect(6600, 2760, 855, 375);
  QTest::newRow("framemenu") << "framemenu" << QRect(5400, 2400, 2295, 855);
  QTest::newRow("client area") << "" << QRect(0, 0, 7920, 6060);
}

void TestMainWindow::elementsLieWhereTheLayoutPutsThem() {
  QFETCH(QString, name);
  QFETCH(QRect, twips);
  showAndActivate();
  const qreal dpiX = window_->screen()->logicalDotsPerInchX();
  const qreal dpiY = window_->screen()->logicalDotsPerInchY();
  const auto pixels = [](int value, qreal dpi) { return qRound(value * dpi / 1440.0); };
  const QRect expected(QPoint(pixels(twips.left(), dpiX), pixels(twips.top(), dpiY)),
                       QPoint(pixels(twips.left() + twips.width(), dpiX) - 1,
                              pixels(twips.top() + twips.height(), dpiY) - 1));
  QWidget* client = window_->centralWidget();
  if (name.isEmpty()) {
    QCOMPARE(client->size(), expected.size());
    QCOMPARE(client->mapTo(window_.get(), QPoint(0, 0)).y(), window_->menuBar()->height());
    return;
  }
  auto* element = window_->findChild<QWidget*>(name);
  QVERIFY2(element != nullptr, qPrintable(name));
  // Every element sits directly in the client area: no frame owns any of them.
  QCOMPARE(element->parentWidget(), client);
  QCOMPARE(element->geometry(), expected);
}

void TestMainWindow::framesLieBehindAndNextButtonsStack() {
  showAndActivate();
  frmRSA& w = *window_;
  const WindowElements e = ui();
  QWidget* client = w.centralWidget();
  const auto topAt = [client](QWidget* element) {
    return client->childAt(element->geometry().center());
  };
  // Each element inside a frame's rectangle is drawn over the frame.
  for (QWidget* element : std::initializer_list<QWidget*>{e.drvlist, e.filelist, e.optencdec[0],
                                                          e.cmdgo, e.cmdreset, e.cmdexit}) {
    QWidget* hit = topAt(element);
    QVERIFY2(hit == element || element->isAncestorOf(hit), qPrintable(element->objectName()));
  }
  e.txtfile->show();
  e.framedecfile->show();
  QVERIFY(e.txtfile->isAncestorOf(topAt(e.txtfile)));
  // Hiding a frame leaves the elements in its area as they are.
  e.framedecfile->hide();
  QVERIFY(e.txtfile->isVisible());

  // From the top: cmdencstep3, cmdencstep2, cmddecstep3, cmddecstep2.
  const QList<QPushButton*> stack{e.cmdencstep3, e.cmdencstep2, e.cmddecstep3, e.cmddecstep2};
  for (QPushButton* next : stack) next->show();
  for (QPushButton* next : stack) {
    QCOMPARE(topAt(next), static_cast<QWidget*>(next));
    next->hide();
  }
}

void TestMainWindow::tabOrderFollowsTheTable() {
  const WindowElements e = ui();
  const QList<QWidget*> expected{e.drvlist,      e.dirlist,      e.filelist,    e.txtfile,
                                 e.optencdec[0], e.optencdec[1], e.cmdgo,       e.cmddecstep2,
                                 e.cmddecstep3,  e.cmdencstep2,  e.cmdencstep3, e.cmdreset,
                                 e.cmdexit};
  QList<QWidget*> chain;
  QWidget* next = e.drvlist;
  do {
    if (expected.contains(next)) chain << next;
    next = next->nextInFocusChain();
  } while (next != e.drvlist && chain.size() < expected.size());
  QCOMPARE(chain, expected);
  for (QGroupBox* frame : {e.frameselfile, e.frameencdec, e.framedecfile, e.framemenu}) {
    QCOMPARE(frame->focusPolicy(), Qt::NoFocus);
  }
}

void TestMainWindow::noButtonIsADefault() {
  for (QPushButton* button : window_->centralWidget()->findChildren<QPushButton*>()) {
    QVERIFY2(!button->autoDefault() && !button->isDefault(), qPrintable(button->objectName()));
  }
}

// Nothing in the window follows its size: the window manager is told so by a minimum size equal
// to the maximum, and the title bar has minimize and close but no maximize button.
void TestMainWindow::windowHasAFixedSizeAndNoMaximizeButton() {
  showAndActivate();
  QCOMPARE(window_->minimumSize(), window_->maximumSize());
  QCOMPARE(window_->size(), window_->minimumSize());
  const Qt::WindowFlags flags = window_->windowHandle()->flags();
  QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
  QVERIFY(flags.testFlag(Qt::WindowTitleHint));
}

void TestMainWindow::menusHoldTheirItems() {
  frmRSA& w = *window_;
  const WindowElements e = ui();
  const QList<QAction*> bar = w.menuBar()->actions();
  QCOMPARE(bar.size(), 2);
  QCOMPARE(bar[0]->menu(), e.mnufile);
  QCOMPARE(bar[1]->menu(), e.mnuabout);
  QCOMPARE(e.mnufile->title(), QStringLiteral("&File"));
  QCOMPARE(e.mnuabout->title(), QStringLiteral("&About"));
  // Caption and shortcut of each item, in menu order; "-" is a separator.
  const auto describeMenu = [](QMenu* menu) {
    QStringList items;
    for (QAction* action : menu->actions()) {
      const QString off =
          action->isEnabled() && action->isVisible() ? QString() : QStringLiteral("(off) ");
      items << off + (action->isSeparator()
                          ? QStringLiteral("-")
                          : action->text() + u' ' +
                                action->shortcut().toString(QKeySequence::PortableText));
    }
    return items;
  };
  const QStringList file{QStringLiteral("&Encrypt Ctrl+E"),
                         QStringLiteral("&Decrypt Ctrl+D"),
                         QStringLiteral("&Find d from e Ctrl+F"),
                         QStringLiteral("Generate &prime Ctrl+P"),
                         QStringLiteral("Calulate &n Ctrl+N"),
                         QStringLiteral("&Reset Ctrl+T"),
                         QStringLiteral("-"),
                         QStringLiteral("E&xit Ctrl+X")};
  QCOMPARE(describeMenu(e.mnufile), file);
  const QStringList about{QStringLiteral("About &RSA Ctrl+R"), QStringLiteral("-"),
                          QStringLiteral("&Help Ctrl+H")};
  QCOMPARE(describeMenu(e.mnuabout), about);
  QCOMPARE(e.mnufile->actions().at(6), e.mnufileseparator);
  QCOMPARE(e.mnuabout->actions().at(1), e.mnuaboutseparator);
  for (QAction* action : e.mnufile->actions() + e.mnuabout->actions()) {
    QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
  }
}

void TestMainWindow::everyElementHasAnAccessibleName() {
  const WindowElements e = ui();
  const QList<std::pair<QObject*, QString>> expected{
      {e.dirlist, QStringLiteral("Folders")},
      {e.filelist, QStringLiteral("Files")},
      {e.frameselfile, QStringLiteral("Select File to encrypt/decrypt")},
      {e.frameencdec, QStringLiteral("Select operation")},
      {e.txtfile, QStringLiteral("Decrypted text")},
      {e.optencdec[0], QStringLiteral("Encrypt")},
      {e.optencdec[1], QStringLiteral("Decrypt")},
      {e.cmdgo, QStringLiteral("Go")},
      {e.cmddecstep2, QStringLiteral("Next >>")},
      {e.cmddecstep3, QStringLiteral("Next >>")},
      {e.cmdencstep2, QStringLiteral("Next >>")},
      {e.cmdencstep3, QStringLiteral("Next >>")},
      {e.framedecfile, QStringLiteral("Decrypted file")},
      {e.cmdreset, QStringLiteral("Reset")},
      {e.cmdexit, QStringLiteral("Exit")},
      {e.framemenu, QStringLiteral("Menu")},
  };
  for (const auto& [element, name] : expected) QCOMPARE(accessibleName(element), name);
  // Qt names a drop-down list after its chosen entry on this system and tells its purpose in
  // the description.
  QAccessibleInterface* drive = QAccessible::queryAccessibleInterface(e.drvlist);
  QCOMPARE(drive->text(QAccessible::Value), QStringLiteral("c:"));
  QVERIFY2(drive->text(QAccessible::Name).contains(QStringLiteral("Drive")) ||
               drive->text(QAccessible::Description).contains(QStringLiteral("Drive")),
           qPrintable(drive->text(QAccessible::Description)));
  // The frame's name follows the caption that tells the user what to select.
  e.frameselfile->setTitle(QStringLiteral("Select file containing n"));
  QCOMPARE(accessibleName(e.frameselfile), QStringLiteral("Select file containing n"));
  // Hidden "Next >>" buttons are not offered.
  QVERIFY(QAccessible::queryAccessibleInterface(e.cmdencstep2)->state().invisible);
}

void TestMainWindow::resetRightAfterStartUpChangesNothing() {
  const QString before = snapshot(*window_);
  ui().cmdreset->click();
  QCOMPARE(snapshot(*window_), before);
  QCOMPARE(dialogs_->messages().size(), 0);
}

void TestMainWindow::resetBringsTheChooserBackToC() {
  const QString home = snapshot(*window_);
  ui().drvlist->setDrive(QStringLiteral("d:"));
  ui().dirlist->setPath(QStringLiteral("d:\\sub"));
  QVERIFY(ui().filelist->selectFileName(QStringLiteral("e.txt")));
  ui().cmdreset->click();
  QCOMPARE(snapshot(*window_), home);
  QCOMPARE(ui().drvlist->currentText(), QStringLiteral("c:"));
}

void TestMainWindow::resetWhileAWizardWaits_data() {
  QTest::addColumn<bool>("decrypting");
  QTest::addColumn<bool>("textShown");  // the text of an earlier decryption is on show
  QTest::newRow("encryption at its second step") << false << false;
  QTest::newRow("decryption at its second step") << true << false;
  QTest::newRow("encryption, earlier decrypted text shown") << false << true;
}

void TestMainWindow::resetWhileAWizardWaits() {
  QFETCH(bool, decrypting);
  QFETCH(bool, textShown);
  frmRSA& w = *window_;
  const WindowElements e = ui();
  const QString home = snapshot(w);
  // Earlier completed runs of both wizards leave their paths behind; the steps of an encryption
  // hide the decrypted text, so the text shows only where the decryption came last.
  const QList<Wizard> earlier = textShown ? QList{Wizard::encryption, Wizard::decryption}
                                          : QList{Wizard::decryption, Wizard::encryption};
  for (const Wizard wizard : earlier) completeRun(wizard);
  QCOMPARE(shownOrHidden(e.txtfile),
           textShown ? QStringLiteral("shown") : QStringLiteral("hidden"));
  recording_reset();
  QVERIFY(selectInChooser(w, folder_->filePath(QStringLiteral("plain.txt"))));
  if (decrypting) {
    e.mnufiledecrypt->trigger();
  } else {
    e.mnufileencrypt->trigger();
  }
  QCOMPARE(wizardState(w).first(),
           decrypting ? QStringLiteral("cmddecstep2") : QStringLiteral("cmdencstep2"));
  dialogs_->clear();

  e.cmdreset->click();
  QCOMPARE(snapshot(w), homeKeepingText(home));
  QCOMPARE(recording_call_count(), 0);
  QCOMPARE(dialogs_->messages().size(), 0);
}

void TestMainWindow::exitSaysGoodbyeThenCloses_data() {
  QTest::addColumn<QString>("way");
  QTest::newRow("button") << "button";
  QTest::newRow("File > Exit") << "menu";
  QTest::newRow("Ctrl+X") << "shortcut";
}

void TestMainWindow::exitSaysGoodbyeThenCloses() {
  QFETCH(QString, way);
  showAndActivate();
  if (way == u"button") {
    QTest::mouseClick(ui().cmdexit, Qt::LeftButton);
  } else if (way == u"menu") {
    ui().mnufileexit->trigger();
  } else {
    QTest::keyClick(ui().filelist, Qt::Key_X, Qt::ControlModifier);
  }
  QCOMPARE(dialogs_->messages().size(), 1);
  QCOMPARE(describe(dialogs_->messages().first()), QStringLiteral("Goodbye! | Exit | information"));
  QVERIFY(!window_->isVisible());
}

void TestMainWindow::closeBoxClosesSilently() {
  showAndActivate();
  frmRSA& w = *window_;
  runUpToStep3(w, Wizard::encryption, folder_->filePath(QStringLiteral("sub")),
               QStringLiteral("plain.txt"));
  dialogs_->clear();
  const QStringList waiting = wizardState(w);
  const QStringList paths = encryptionVariables(w);
  QVERIFY(w.close());
  QVERIFY(!w.isVisible());
  QCOMPARE(dialogs_->messages().size(), 0);
  // No Reset ran.
  QCOMPARE(encryptionVariables(w), paths);
  QCOMPARE(wizardState(w), waiting);
}

void TestMainWindow::resetShortcutWorksFromAnywhere_data() {
  QTest::addColumn<QString>("focus");
  QTest::newRow("file list") << "filelist";
  QTest::newRow("folder list") << "dirlist";
  QTest::newRow("decrypted text") << "txtfile";
  QTest::newRow("Exit button") << "cmdexit";
}

void TestMainWindow::resetShortcutWorksFromAnywhere() {
  QFETCH(QString, focus);
  showAndActivate();
  frmRSA& w = *window_;
  const WindowElements e = ui();
  const QString home = snapshot(w);
  // A completed decryption: its text on show, its paths kept, the chooser in d:\sub.
  completeRun(Wizard::decryption);
  QCOMPARE(shownOrHidden(e.txtfile), QStringLiteral("shown"));
  auto* target = w.findChild<QWidget*>(focus);
  QVERIFY(target != nullptr);
  target->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), target);
  QTest::keyClick(target, Qt::Key_T, Qt::ControlModifier);
  QCOMPARE(snapshot(w), homeKeepingText(home));
}

// Ctrl+A and Ctrl+C reach the decrypted text in the window: no shortcut of the window takes them.
void TestMainWindow::decryptedTextCopiesInTheWindow() {
  showAndActivate();
  const WindowElements e = ui();
  e.txtfile->setText("hello\r\nworld\r\n");
  e.txtfile->show();
  e.framedecfile->show();
  QApplication::clipboard()->clear();
  e.txtfile->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e.txtfile));
  QTest::keyClick(e.txtfile, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(e.txtfile, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hello\nworld\n"));
  QCOMPARE(dialogs_->messages().size(), 0);
}

void TestMainWindow::aboutShortcutOpensTheAboutWindow() {
  showAndActivate();
  QString opened;
  // The About window is modal: note which window opened and close it, so the shortcut returns.
  QTimer closer;
  connect(&closer, &QTimer::timeout, this, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      opened = modal->windowTitle() + (modal->parentWidget() == window_.get() ? u'+' : u'-');
      modal->close();
    }
  });
  closer.start(10);
  QTest::keyClick(ui().filelist, Qt::Key_R, Qt::ControlModifier);
  closer.stop();
  QCOMPARE(opened, QStringLiteral("About+"));
  QVERIFY(window_->isVisible());
  QCOMPARE(dialogs_->messages().size(), 0);
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
