// The About and Help windows: their texts line by line, a fresh text at every showing, which box
// takes typing, the keys that close them, their layout, and the artwork they ship.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

#include "engine/engine_binding.h"
#include "info/frmabout.h"
#include "info/frmhelp.h"
#include "info/info_images.h"
#include "info/info_texts.h"
#include "mainwindow/frmRSA.h"
#include "startup/program_icon.h"
#include "support/scripted_dialogs.h"
#include "support/test_drives.h"
#include "support/window_elements.h"

namespace {

const QStringList expectedDetailsLines{
    "Project:  RSA encryption/decryption supporting big integer arithmetic",
    "Version: 1.0",
    "Creater: Orvast",
    "Advisor: Dr.Quennel",
    "Creation date: 23rd April 2002",
};

const QStringList expectedHelpLines{
    "Encryption steps:",
    "1. Select file to be encrypted.",
    "2. Check radio button saying encryption and press Go(or select encrypt from File menu)",
    "3. Select file containing encryption keyand press Next",
    "4. Select file containing nand press Next",
    "5. Give output file path where encrpted file is to be storedand press Ok",
    "",
    "Decryption steps:",
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line of the text, cut to fit
    "1. Follow steps similar to encryption selecting decryption radio button, decryption key and "
    "file path to store decrypted file",
    "",
    "File containing P, Q: Store value of P followed by enter and then write value of Q",
    "Preferably select small e to reduce encryption time",
    "",
    "Contact: Orvast: orvast@example.com",
};

// Runs `open` to its end and `whileOpen` on the modal window as soon as `open` has shown it.
// False when no modal window came, or when it was still open once `whileOpen` had acted and a
// generous wait had passed (a click by access key lands a moment after the key), and had to be
// closed.
bool runModal(const std::function<void()>& open, const std::function<void(QWidget*)>& whileOpen) {
  bool reached = false;
  bool closedByItself = true;
  QTimer::singleShot(0, [&] {
    const QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    reached = true;
    whileOpen(modal);
    if (!QTest::qWaitFor([&] { return modal == nullptr || !modal->isVisible(); }, 10000)) {
      closedByItself = false;
      modal->close();
    }
  });
  // A window that was not yet open at the first look is closed, so that the test ends.
  QTimer safetyNet;
  safetyNet.setSingleShot(true);
  QObject::connect(&safetyNet, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!reached && modal != nullptr) modal->close();
  });
  safetyNet.start(10000);
  open();
  return reached && closedByItself;
}

// Makes `window` the active window, as the window manager does with a window that opens.
bool activate(QWidget* window) {
  window->activateWindow();
  return QTest::qWaitFor([&] { return QApplication::activeWindow() == window; });
}

// The key goes where the user's would: to the widget that has the keyboard focus.
void pressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  if (!activate(window) || QApplication::focusWidget() == nullptr) return;
  QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// The BITMAPINFOHEADER bit count of a .bmp file.
int bmpBitsPerPixel(const QByteArray& file) {
  if (file.size() < 30 || !file.startsWith("BM")) return -1;
  return static_cast<unsigned char>(file[28]) | static_cast<unsigned char>(file[29]) << 8;
}

// Whether `image` has a pixel for which `wanted` holds.
bool hasPixel(const QImage& image, const std::function<bool(QColor)>& wanted) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (wanted(image.pixelColor(x, y))) return true;
  return false;
}

// The window's controls in the order in which Tab visits them, from the first.
QStringList focusChain(QWidget& window) {
  QStringList names;
  for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain())
    if (!w->objectName().isEmpty() && w->parentWidget() == &window) names << w->objectName();
  return names;
}

// The bottom of the text's last line in the view of `box`, in pixels from the view's top.
int textBottom(const QPlainTextEdit& box) {
  QTextCursor end(box.document());
  end.movePosition(QTextCursor::End);
  return box.cursorRect(end).bottom();
}

// The rectangle that the window's controls cover.
QRect contentOf(const QWidget& window) {
  QRect content;
  for (const QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!control->objectName().isEmpty()) content |= control->geometry();
  }
  return content;
}

// The application's font for as long as it lives, then the one before.
class FontForTest {
 public:
  explicit FontForTest(const QFont& font) : before_(QApplication::font()) {
    QApplication::setFont(font);
  }
  ~FontForTest() { QApplication::setFont(before_); }
  FontForTest(const FontForTest&) = delete;
  FontForTest& operator=(const FontForTest&) = delete;

 private:
  QFont before_;
};

// The Help window when `help`, otherwise the About window, owned by `owner`.
std::unique_ptr<QDialog> infoWindow(bool help, QWidget* owner) {
  if (help) return std::make_unique<frmhelp>(owner);
  return std::make_unique<frmabout>(owner);
}

}  // namespace

class InfoWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { owner_ = std::make_unique<QWidget>(); }
  void cleanup() { owner_.reset(); }

  void detailsTextIsTheFiveLinesJoinedByCrLf() {
    QCOMPARE(aboutDetailsText(), expectedDetailsLines.join("\r\n"));
  }

  void helpTextIsTheFourteenLinesJoinedByCrLf() {
    QCOMPARE(helpText(), expectedHelpLines.join("\r\n"));
  }

  void eachWindowShowsItsTextLineByLine_data() {
    QTest::addColumn<bool>("help");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("About") << false << expectedDetailsLines;
    QTest::newRow("Help") << true << expectedHelpLines;
  }
  void eachWindowShowsItsTextLineByLine() {
    QFETCH(bool, help);
    QFETCH(QStringList, lines);
    QStringList shown;
    const auto read = [&](QWidget* modal) {
      const auto* box = modal->findChild<QPlainTextEdit*>(help ? "txthelp" : "txtdetails");
      QTextBlock block = box->document()->firstBlock();
      for (; block.isValid(); block = block.next()) shown << block.text();
      modal->close();
    };
    const std::unique_ptr<QDialog> window = infoWindow(help, owner_.get());
    QVERIFY(runModal([&] { window->exec(); }, read));
    QCOMPARE(shown, lines);
  }

  // The real path: the main window's menu commands open the windows modally, owned by it, and
  // return only once they have closed. Meanwhile the main window takes no input.
  void menuCommandsOpenModalWindowsOwnedByTheMainWindow() {
    ScriptedDialogs dialogs;
    EngineBinding engine("recordingengine", RECORDING_ENGINE_DIR);
    frmRSA main(dialogs, engine, testDriveTable(QDir::tempPath()));
    main.show();
    const WindowElements e = elementsOf(main);
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QList<QWidget*> opened;
    for (QAction* item : {e.mnuaboutaboutRSA, e.mnuabouthelp, e.mnuaboutaboutRSA, e.mnuabouthelp}) {
      QString seen;
      const bool closed =
          runModal([&] { item->trigger(); },
                   [&](QWidget* modal) {
                     opened << modal;
                     seen = modal->objectName() + (modal->parentWidget() == &main ? " owned" : "") +
                            (modal->isModal() ? " modal" : "");
                     // Exit's shortcut, sent to the main window as a user would.
                     QTest::keyClick(main.windowHandle(), Qt::Key_X, Qt::ControlModifier);
                     pressKey(modal, Qt::Key_Return);
                   });
      QVERIFY2(closed, qPrintable(item->objectName()));
      QCOMPARE(seen,
               (item == e.mnuabouthelp ? "frmhelp" : "frmabout") + QStringLiteral(" owned modal"));
      QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
    QVERIFY(dialogs.messages().isEmpty());
    // Each window is created once and kept.
    QCOMPARE(opened.size(), 4);
    QCOMPARE(opened[2], opened[0]);
    QCOMPARE(opened[3], opened[1]);
    // With the windows closed the same key reaches the main window.
    QVERIFY(activate(&main));
    QTest::keyClick(main.windowHandle(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(dialogs.messages().size(), 1);
  }

  void aboutTextIsBuiltAfreshAfterAnEdit() {
    frmabout window(owner_.get());
    QVERIFY(runModal([&] { window.exec(); },
                     [&](QWidget*) {
                       window.txtdetails->setFocus();
                       QTest::keyClick(window.txtdetails, Qt::Key_End, Qt::ControlModifier);
                       QTest::keyClicks(window.txtdetails, " edited");
                       QTest::keyClick(window.txtdetails, Qt::Key_Return);
                       QVERIFY(window.txtdetails->toPlainText().endsWith("2002 edited\n"));
                       window.cmdok->click();
                     }));
    QString textAtSecondShowing;
    QWidget* focusAtSecondShowing = nullptr;
    QVERIFY(runModal([&] { window.exec(); },
                     [&](QWidget* modal) {
                       textAtSecondShowing = window.txtdetails->toPlainText();
                       if (activate(modal)) focusAtSecondShowing = QApplication::focusWidget();
                       window.cmdok->click();
                     }));
    QCOMPARE(textAtSecondShowing, expectedDetailsLines.join('\n'));
    QCOMPARE(focusAtSecondShowing, window.cmdok);
  }

  void onlyTheAboutTextTakesTyping() {
    frmabout about(owner_.get());
    frmhelp help(owner_.get());
    about.show();
    help.show();
    for (QPlainTextEdit* box : {about.txtdetails, help.txthelp}) {
      const QString before = box->toPlainText();
      box->setFocus();
      QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
      QTest::keyClicks(box, "typed");
      QTest::keyClick(box, Qt::Key_Delete);
      QTest::keyClick(box, Qt::Key_Return);
      const bool changed = box->toPlainText() != before;
      QCOMPARE(changed, box == about.txtdetails);
    }
    QVERIFY(about.txtdetails->toPlainText().startsWith("typed\nroject:"));
  }

  void keysThatCloseTheWindow_data() {
    QTest::addColumn<bool>("help");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("fromTextBox");
    for (const bool help : {false, true}) {
      const char* name = help ? "Help" : "About";
      QTest::addRow("%s: Enter at opening", name) << help << int(Qt::Key_Return) << 0 << false;
      QTest::addRow("%s: keypad Enter at opening", name)
          << help << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false;
      QTest::addRow("%s: space at opening", name) << help << int(Qt::Key_Space) << 0 << false;
      QTest::addRow("%s: Alt+O at opening", name)
          << help << int(Qt::Key_O) << int(Qt::AltModifier) << false;
      QTest::addRow("%s: Alt+O in the text box", name)
          << help << int(Qt::Key_O) << int(Qt::AltModifier) << true;
    }
  }
  void keysThatCloseTheWindow() {
    QFETCH(bool, help);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, fromTextBox);
    const std::unique_ptr<QDialog> window = infoWindow(help, owner_.get());
    const auto* box = window->findChild<QPlainTextEdit*>();
    QString textAfterKey;
    const bool closed = runModal([&] { window->exec(); },
                                 [&](QWidget* modal) {
                                   if (fromTextBox) {
                                     QVERIFY(activate(modal));
                                     QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                                     QCOMPARE(QApplication::focusWidget(), box);
                                   }
                                   pressKey(modal, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
                                   textAfterKey = box->toPlainText();
                                 });
    QVERIFY(closed);
    QCOMPARE(window->result(), int(QDialog::Accepted));
    QCOMPARE(textAfterKey, (help ? expectedHelpLines : expectedDetailsLines).join('\n'));
  }

  // Whatever the font, no line is left out of sight: either the text fits its box or the box
  // shows a scroll bar.
  void everyLineCanBeScrolledIntoView() {
    frmabout about(owner_.get());
    frmhelp help(owner_.get());
    about.show();
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about) && QTest::qWaitForWindowExposed(&help));
    for (QPlainTextEdit* box : {about.txtdetails, help.txthelp}) {
      QTextCursor end(box->document());
      end.movePosition(QTextCursor::End);
      const int textBottom = box->cursorRect(end).bottom();
      const bool fits = textBottom <= box->viewport()->height();
      QVERIFY2(fits || box->verticalScrollBar()->isVisible(), qPrintable(box->objectName()));
      QCOMPARE(box->verticalScrollBar()->isVisible(), !fits);
    }
  }

  // At the system's font, and at one 1.3 times its size, the window and its controls grow in
  // proportion until the whole text fits its box with no scroll bar, in the system's own face and
  // size: never a narrower face or a smaller size.
  void textShowsWholeAtTheSystemFont_data() {
    QTest::addColumn<bool>("help");
    QTest::newRow("About") << false;
    QTest::newRow("Help") << true;
  }
  void textShowsWholeAtTheSystemFont() {
    QFETCH(bool, help);
    const QFont system = QApplication::font();
    QList<QSize> sizes;
    for (const double factor : {1.0, 1.3}) {
      QFont font = system;
      font.setPointSizeF(system.pointSizeF() * factor);
      const FontForTest applied(font);
      const std::unique_ptr<QDialog> window = infoWindow(help, owner_.get());
      window->show();
      QVERIFY(QTest::qWaitForWindowExposed(window.get()));
      auto* box = window->findChild<QPlainTextEdit*>();
      const QString at = QStringLiteral("%1 times the system's font").arg(factor);
      QCOMPARE(box->font().family(), font.family());
      QVERIFY2(box->font().pointSizeF() >= font.pointSizeF(), qPrintable(at));

      QVERIFY2(textBottom(*box) <= box->viewport()->height(), qPrintable(at));
      QVERIFY2(!box->verticalScrollBar()->isVisible(), qPrintable(at));
      // The controls keep the design's order: the button below the text, all inside the window.
      auto* ok = window->findChild<QPushButton*>("cmdok");
      QVERIFY(box->geometry().bottom() < ok->geometry().top());
      QVERIFY(QRect(QPoint(), window->size()).contains(box->geometry()));
      QVERIFY(QRect(QPoint(), window->size()).contains(ok->geometry()));
      sizes << window->size();
    }
    QVERIFY2(sizes[1].width() > sizes[0].width() && sizes[1].height() > sizes[0].height(),
             "the window did not grow with the font");
  }

  // A window made larger than its design keeps its controls together, centred in it.
  void largerWindowKeepsTheContentCentred_data() {
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("maximized");
    QTest::newRow("About resized") << false << false;
    QTest::newRow("About maximized") << false << true;
    QTest::newRow("Help resized") << true << false;
    QTest::newRow("Help maximized") << true << true;
  }
  void largerWindowKeepsTheContentCentred() {
    QFETCH(bool, help);
    QFETCH(bool, maximized);
    const std::unique_ptr<QDialog> window = infoWindow(help, owner_.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QSize design = window->size();
    const auto* ok = window->findChild<QPushButton*>("cmdok");
    const QPoint okAtDesign = ok->pos();
    const QRect designContent = contentOf(*window);
    if (maximized) {
      window->showMaximized();
    } else {
      window->resize(design * 2);
    }
    QTRY_VERIFY(window->width() > design.width() && window->height() > design.height());
    const QRect content = contentOf(*window);
    // The design's client area, and with it every control, sits in the middle of the window.
    const QPoint shift = content.topLeft() - designContent.topLeft();
    const QSize margins = window->size() - design;
    QVERIFY2(
        qAbs(shift.x() - margins.width() / 2) <= 1 && qAbs(shift.y() - margins.height() / 2) <= 1,
        qPrintable(QStringLiteral("moved by %1,%2 in %3x%4 for %5x%6")
                       .arg(shift.x())
                       .arg(shift.y())
                       .arg(window->width())
                       .arg(window->height())
                       .arg(design.width())
                       .arg(design.height())));
    QCOMPARE(content.size(), designContent.size());
    // Moved as one: the button keeps its place among the others.
    QCOMPARE(ok->pos() - content.topLeft(), okAtDesign - designContent.topLeft());
  }

  // A system font so large that the window would outgrow the screen: the window stays within the
  // screen, the scroll bar shows, and the last line can be scrolled into view.
  void fontTooLargeForTheScreenBringsTheScrollBar() {
    QFont large = QApplication::font();
    large.setPointSizeF(large.pointSizeF() * 3);
    const FontForTest applied(large);
    frmhelp window(owner_.get());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.screen()->availableGeometry().size().boundedTo(window.size()) == window.size());
    QScrollBar* bar = window.txthelp->verticalScrollBar();
    QVERIFY(QTest::qWaitFor([&] { return bar->isVisible(); }));
    bar->setValue(bar->maximum());
    QVERIFY(textBottom(*window.txthelp) <= window.txthelp->viewport()->height());
    QCOMPARE(window.txthelp->font().pointSizeF(), large.pointSizeF());
  }

  void titleBarCloseUnloadsLikeOk() {
    frmhelp window(owner_.get());
    QVERIFY(runModal([&] { window.exec(); }, [](QWidget* modal) { modal->close(); }));
    QVERIFY(!window.isVisible());
  }

  void layoutInTwips_data() {
    QTest::addColumn<bool>("help");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("About cmdok") << false << "cmdok" << QRect(3480, 1680, 1335, 375);
    QTest::newRow("About picRSA") << false << "picRSA" << QRect(120, 240, 2655, 1215);
    QTest::newRow("About txtdetails") << false << "txtdetails" << QRect(3000, 240, 4935, 1215);
    QTest::newRow("Help cmdok") << true << "cmdok" << QRect(2520, 3240, 1215, 375);
    QTest::newRow("Help txthelp") << true << "txthelp" << QRect(120, 120, 6255, 3015);
    QTest::newRow("About window") << false << "" << QRect(0, 0, 8130, 2130);
    QTest::newRow("Help window") << true << "" << QRect(0, 0, 6555, 3750);
  }
  void layoutInTwips() {
    QFETCH(bool, help);
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    // A font no larger than the classic dialog font that the design was drawn for: the twips
    // hold as they are.
    QFont small = QApplication::font();
    small.setPixelSize(8);
    const FontForTest applied(small);
    const std::unique_ptr<QDialog> window = infoWindow(help, owner_.get());
    window->show();
    const QWidget* control = name.isEmpty() ? window.get() : window->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    const double perTwipX = window->screen()->logicalDotsPerInchX() / 1440.0;
    const double perTwipY = window->screen()->logicalDotsPerInchY() / 1440.0;
    const QRect expected(qRound(twips.left() * perTwipX), qRound(twips.top() * perTwipY),
                         qRound(twips.width() * perTwipX), qRound(twips.height() * perTwipY));
    const QRect actual = name.isEmpty() ? QRect(QPoint(), window->size()) : control->geometry();
    QVERIFY2(qAbs(actual.left() - expected.left()) <= 1 &&
                 qAbs(actual.top() - expected.top()) <= 1 &&
                 qAbs(actual.width() - expected.width()) <= 1 &&
                 qAbs(actual.height() - expected.height()) <= 1,
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(actual.left())
                            .arg(actual.top())
                            .arg(actual.width())
                            .arg(actual.height())));
  }

  void captionsTabOrderAndBoxes() {
    frmabout about(owner_.get());
    frmhelp help(owner_.get());
    QCOMPARE(about.windowTitle(), "About");
    QCOMPARE(help.windowTitle(), "Help");
    for (QPushButton* ok : {about.cmdok, help.cmdok}) QCOMPARE(ok->text(), "&Ok");
    QCOMPARE(focusChain(about), QStringList({"cmdok", "picRSA", "txtdetails"}));
    QCOMPARE(focusChain(help), QStringList({"cmdok", "txthelp"}));
    const QColor menuColour = QApplication::palette("QMenu").color(QPalette::Window);
    for (QPlainTextEdit* box : {about.txtdetails, help.txthelp}) {
      QCOMPARE(box->palette().color(QPalette::Base), menuColour);
      QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
      QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }
    QVERIFY(!about.txtdetails->isReadOnly());
    QVERIFY(help.txthelp->isReadOnly());
  }

  void aboutPictureIs175By80In24BitColour() {
    registerInfoImages();
    QFile file(rsaPicturePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(bmpBitsPerPixel(file.readAll()), 24);
    const QImage picture(rsaPicturePath);
    QCOMPARE(picture.size(), QSize(175, 80));
    // On white, a grey shadow and letters whose colours run from magenta to blue.
    QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(174, 79), QColor(Qt::white));
    QVERIFY(hasPixel(picture, [](QColor c) {
      return c.red() == c.green() && c.green() == c.blue() && c.red() > 100 && c.red() < 200;
    }));
    QVERIFY(hasPixel(picture,
                     [](QColor c) { return c.red() > 200 && c.blue() > 200 && c.green() < 60; }));
    QVERIFY(hasPixel(picture,
                     [](QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 80; }));
    QVERIFY(hasPixel(picture,
                     [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() < 60; }));

    frmabout window(owner_.get());
    const QPixmap shown = window.picRSA->pixmap();
    if (window.screen()->logicalDotsPerInchX() == 96 &&
        window.screen()->logicalDotsPerInchY() == 96)
      QCOMPARE(shown.size(), QSize(175, 80));
    QVERIFY(!shown.isNull());
  }

  // PNG, which Qt reads without an image plugin, so that the icon shows on every system whatever
  // plugins the program ships: a white page and a yellow question mark on a clear ground, in 16
  // colours, at 32 and 16 pixels; and the Help window shows it at both sizes.
  void helpIconIsThePageWithTheQuestionMark() {
    const auto pageWithMark = [](const QImage& image) {
      return image.pixelColor(image.width() - 1, image.height() - 1).alpha() == 0 &&
             hasPixel(image, [](QColor c) { return c == QColor(Qt::white); }) &&
             hasPixel(image, [](QColor c) { return c == QColor(Qt::yellow); });
    };
    registerInfoImages();
    for (const auto& [path, size] :
         {std::pair{helpIcon32Path, 32}, std::pair{helpIcon16Path, 16}}) {
      QImageReader reader(path);
      QCOMPARE(reader.format(), QByteArray("png"));
      const QImage image = reader.read();
      QCOMPARE(image.size(), QSize(size, size));
      QCOMPARE(image.format(), QImage::Format_Indexed8);
      // The 16 colours and a clear entry.
      QVERIFY2(image.colorCount() <= 17, qPrintable(QString::number(image.colorCount())));
      QVERIFY2(pageWithMark(image), qPrintable(path));
    }

    frmhelp help(owner_.get());
    const QIcon icon = help.windowIcon();
    for (const int size : {32, 16}) {
      QVERIFY(icon.availableSizes().contains(QSize(size, size)));
      const QImage shown = icon.pixmap(QSize(size, size)).toImage();
      QCOMPARE(shown.size(), QSize(size, size));
      QVERIFY2(pageWithMark(shown.convertToFormat(QImage::Format_ARGB32)),
               qPrintable(QString::number(size)));
    }
    // The About window has no icon of its own.
    frmabout about(owner_.get());
    QVERIFY(!about.testAttribute(Qt::WA_SetWindowIcon));
  }

  // Where the icon theme has no icon of the program's name, the program shows its own, compiled
  // in, at the sizes it ships; About, which has none of its own, shows it in its title bar, and
  // Help keeps its own. Where the theme has one, that one is taken.
  void everyWindowShowsTheProgramIcon() {
    QTemporaryDir themes;
    QVERIFY(themes.isValid());
    const QDir theme(themes.filePath(QStringLiteral("testtheme")));
    QVERIFY(theme.mkpath(QStringLiteral("32x32/apps")));
    writeText(theme.filePath(QStringLiteral("index.theme")),
              "[Icon Theme]\nName=testtheme\nDirectories=32x32/apps\n\n"
              "[32x32/apps]\nSize=32\nType=Fixed\n");
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(theme.filePath(QStringLiteral("32x32/apps/org.test.rsa.png"))));
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("testtheme"));

    const QIcon ownIcon = programIcon(QStringLiteral("org.test.absent"));
    QVERIFY(!ownIcon.isNull());
    for (const int size : {16, 32, 48, 256})
      QVERIFY(ownIcon.availableSizes().contains(QSize(size, size)));
    QCOMPARE(image(ownIcon), image(builtInProgramIcon()));
    QCOMPARE(image(programIcon(QStringLiteral("org.test.rsa"))), red);

    const QIcon before = QApplication::windowIcon();
    QApplication::setWindowIcon(ownIcon);
    frmabout about(owner_.get());
    frmhelp help(owner_.get());
    about.show();
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about) && QTest::qWaitForWindowExposed(&help));
    QCOMPARE(image(about.windowHandle()->icon()), image(ownIcon));
    QCOMPARE(image(help.windowHandle()->icon()), image(helpIcon()));
    QVERIFY(image(help.windowHandle()->icon()) != image(ownIcon));
    about.close();
    help.close();
    QApplication::setWindowIcon(before);
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
  }

 private:
  static QImage image(const QIcon& icon) {
    return icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
  }
  static void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  std::unique_ptr<QWidget> owner_;
};

QTEST_MAIN(InfoWindowsTest)
#include "test_info_windows.moc"
