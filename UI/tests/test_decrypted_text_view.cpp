#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <array>
#include <memory>

#include "display/decrypted_text_view.h"
#include "display/text_lines.h"

// The display of decrypted text: a read-only view over the decrypted bytes that wraps, scrolls,
// selects and copies as the text box did, and that assistive technology can read.
class TestDecryptedTextView : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> window_;
  DecryptedTextView* view_ = nullptr;

  // `count` numbered lines, CR LF after each: "line 0", "line 1", ...
  static QByteArray numberedLines(int count) {
    QByteArray text;
    for (int line = 0; line < count; ++line) text += "line " + QByteArray::number(line) + "\r\n";
    return text;
  }

  // Where character `offset` of the whole text stands, in the viewport's coordinates.
  QPoint pointOf(int offset) const {
    const QRect global = view_->characterRect(offset);
    return view_->viewport()->mapFromGlobal(global.topLeft()) + QPoint(1, global.height() / 2);
  }

  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(view_, key, modifiers);
  }

  void turnWheel(int delta) {
    const QPoint at = view_->viewport()->rect().center();
    QWheelEvent wheel(at, view_->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view_->viewport(), &wheel);
  }

  // Whether the word at character `offset` stands wholly inside the viewport.
  bool shownWhole(int offset) const {
    const QRect inside(view_->viewport()->mapToGlobal(QPoint(0, 0)), view_->viewport()->size());
    const QRect first = view_->characterRect(offset);
    return !first.isEmpty() && inside.contains(first);
  }

  // One paragraph without a line break, 2,298 bytes: numbered words ending in "omega".
  static QByteArray longParagraph() {
    QByteArray text;
    for (int word = 0; text.size() < 2292; ++word) text += "word" + QByteArray::number(word) + ' ';
    text.truncate(2292);
    if (text.endsWith(' ')) text[text.size() - 1] = 'x';
    return text + " omega";
  }

 private slots:
  void init() {
    window_ = std::make_unique<QWidget>();
    window_->resize(480, 200);
    view_ = new DecryptedTextView(window_.get());
    view_->setGeometry(10, 10, 440, 121);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    view_->setFocus();
  }
  void cleanup() { window_.reset(); }

  // A view too small to show a line still takes a text and scrolls through it.
  void tinyViewTakesAText() {
    view_->resize(40, 4);
    view_->setText(longParagraph() + "\r\n" + numberedLines(20));
    press(Qt::Key_End, Qt::ControlModifier);
    press(Qt::Key_Up);
    QVERIFY(view_->verticalScrollBar()->value() > 0);
    view_->resize(440, 121);
    QVERIFY(view_->toPlainText().endsWith(QStringLiteral("line 19\n")));
  }

  // The bytes handed over are held, not copied: the window's run writes the very same array.
  void holdsTheBytesItIsGiven() {
    QByteArray written = numberedLines(100) + "\r\n";
    view_->setText(written, written.size() - 2);
    QCOMPARE(view_->bytes().constData(), written.constData());
    QVERIFY(!written.isDetached());
    QVERIFY(view_->toPlainText().endsWith(QStringLiteral("line 99\n")));
    QVERIFY(view_->indexBytes() < written.size() / 16);
    view_->clear();
    QVERIFY(written.isDetached());
    QCOMPARE(view_->toPlainText(), QString());
  }

  // A line longer than the view is wide is wrapped: no horizontal scrolling, and its last word
  // stands below its first, inside the view.
  void wrapsLongLinesAtItsWidth() {
    QByteArray line;
    for (int word = 0; word < 60; ++word) line += "word" + QByteArray::number(word) + ' ';
    view_->setText(line.trimmed());
    QVERIFY(!view_->horizontalScrollBar()->isVisible());
    const int last = view_->characterCount() - 1;
    const QRect first = view_->characterRect(0);
    const QRect end = view_->characterRect(last);
    QVERIFY(!first.isEmpty() && !end.isEmpty());
    QVERIFY2(end.top() >= first.bottom(), "the line was not wrapped");
    const QRect inside(view_->viewport()->mapToGlobal(QPoint(0, 0)), view_->viewport()->size());
    QVERIFY(inside.contains(end.topRight()));
    // The wrap is at a word's end: every row begins with a word.
    QCOMPARE(view_->textBetween(view_->offsetAt(QPoint(inside.left() + 5, end.center().y())),
                                view_->offsetAt(QPoint(inside.left() + 5, end.center().y())) + 4),
             QStringLiteral("word"));
  }

  // Ctrl+End shows the end of the text, Ctrl+Home its start; the page keys move by more than a
  // line, the arrows by one.
  void keysScrollTheText() {
    view_->setText(numberedLines(500));
    QScrollBar* bar = view_->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    QVERIFY(bar->maximum() > 400);
    press(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(bar->value(), bar->maximum());
    const int lastLine = view_->characterCount() - int(QStringLiteral("line 499\n").size());
    const QRect inside(view_->viewport()->mapToGlobal(QPoint(0, 0)), view_->viewport()->size());
    QVERIFY(inside.contains(view_->characterRect(lastLine)));
    press(Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(bar->value(), 0);
    press(Qt::Key_PageDown);
    QVERIFY(bar->value() > 1);
    const int page = bar->value();
    press(Qt::Key_Down);
    QCOMPARE(bar->value(), page + 1);
    press(Qt::Key_Up);
    press(Qt::Key_PageUp);
    QCOMPARE(bar->value(), 0);
  }

  // One paragraph of 2,298 bytes that wraps into many more lines than the view shows: every way
  // of scrolling down reaches its last word, and back up its first.
  void everyWayDownReachesTheLastWordOfALongParagraph_data() {
    QTest::addColumn<QString>("way");
    for (const char* way : {"Down", "PageDown", "Ctrl+End", "wheel"}) QTest::newRow(way) << way;
  }
  void everyWayDownReachesTheLastWordOfALongParagraph() {
    QFETCH(QString, way);
    const QByteArray paragraph = longParagraph();
    QCOMPARE(paragraph.size(), 2298);
    view_->setText(paragraph + "\r\n");
    const int lastWord = view_->characterCount() - int(QStringLiteral("omega\n").size());
    QVERIFY(!shownWhole(lastWord));
    QScrollBar* bar = view_->verticalScrollBar();
    QVERIFY2(bar->maximum() > 10, qPrintable(QString::number(bar->maximum())));
    for (int step = 0; step < 500 && !shownWhole(lastWord); ++step) {
      if (way == u"Down") press(Qt::Key_Down);
      if (way == u"PageDown") press(Qt::Key_PageDown);
      if (way == u"Ctrl+End") press(Qt::Key_End, Qt::ControlModifier);
      if (way == u"wheel") turnWheel(-120);
    }
    QVERIFY(shownWhole(lastWord));
    for (int step = 0; step < 500 && !shownWhole(0); ++step) {
      if (way == u"Down") press(Qt::Key_Up);
      if (way == u"PageDown") press(Qt::Key_PageUp);
      if (way == u"Ctrl+End") press(Qt::Key_Home, Qt::ControlModifier);
      if (way == u"wheel") turnWheel(120);
    }
    QVERIFY(shownWhole(0));
    QCOMPARE(bar->value(), 0);
    // The end of the text fills the view at the scroll bar's end.
    bar->setValue(bar->maximum());
    QVERIFY(shownWhole(lastWord));
  }

  // Down scrolls by one visual line: the second line of the paragraph comes to the top, where
  // the first was. Shift+Down moves the caret one visual line down too, not to the next paragraph.
  void downMovesOneVisualLine() {
    view_->setText(longParagraph() + "\r\nnext\r\n");
    const QRect firstLine = view_->characterRect(0);
    int secondLine = 0;
    while (view_->characterRect(secondLine).top() == firstLine.top()) ++secondLine;
    press(Qt::Key_Down);
    QCOMPARE(view_->verticalScrollBar()->value(), 1);
    QCOMPARE(view_->characterRect(secondLine).top(), firstLine.top());
    press(Qt::Key_Up);
    QCOMPARE(view_->characterRect(0).top(), firstLine.top());

    QTest::mouseClick(view_->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(0));
    press(Qt::Key_Down, Qt::ShiftModifier);
    const auto [start, end] = view_->selectionOffsets();
    QCOMPARE(start, 0);
    QVERIFY2(end >= secondLine && end < 2 * secondLine, qPrintable(QString::number(end)));
  }

  // A paragraph several times longer than a piece of the view's line index wraps at word ends
  // only: every row on screen begins with a whole word, none with the tail of one.
  void aParagraphOfManyPiecesWrapsBetweenWords() {
    QByteArray paragraph;
    for (int word = 0; paragraph.size() < 3 * TextLines::longestPiece; ++word) {
      paragraph += "word" + QByteArray::number(word) + ' ';
    }
    window_->resize(480, 6000);
    view_->setGeometry(10, 10, 440, 5980);
    view_->setText(paragraph.trimmed() + "\r\n");
    const int last = view_->characterCount() - 2;
    QVERIFY2(!view_->characterRect(last).isEmpty(), "the view is too short for the paragraph");
    int rows = 1;
    for (int offset = 1; offset <= last; ++offset) {
      if (view_->characterRect(offset).top() == view_->characterRect(offset - 1).top()) continue;
      ++rows;
      QCOMPARE(view_->textBetween(offset, offset + 4), QStringLiteral("word"));
    }
    QVERIFY2(rows > 100, qPrintable(QString::number(rows)));
  }

  // A paragraph of three pieces and more wraps as one, as a text box wraps it: every row on screen
  // but the paragraph's last is filled so far that the next row's first word would not have
  // fitted, at the cuts between pieces too. A paragraph of many pieces is looked at where the view
  // goes straight to: its end, and its middle by the scroll bar.
  void aParagraphOfManyPiecesFillsEveryRow_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("scrolledTo");
    QTest::newRow("12 KB, all of it") << 12000 << 0;
    QTest::newRow("200 KB, its end") << 200000 << 100;
    QTest::newRow("200 KB, its middle") << 200000 << 50;
  }
  void aParagraphOfManyPiecesFillsEveryRow() {
    QFETCH(int, size);
    QFETCH(int, scrolledTo);
    static const std::array<const char*, 7> words{"a",      "quick",        "brownish", "fox",
                                                  "jumped", "effortlessly", "over"};
    QByteArray paragraph;
    for (int word = 0; paragraph.size() < size; ++word) {
      paragraph += QByteArray(words[static_cast<size_t>(word * 5 % 7)]) + ' ';
    }
    paragraph.chop(1);
    QVERIFY(paragraph.size() > 2 * TextLines::longestPiece);
    window_->resize(480, 6000);
    view_->setGeometry(10, 10, 440, 5980);
    view_->setText(paragraph + "\r\n");
    QScrollBar* bar = view_->verticalScrollBar();
    bar->setValue(static_cast<int>(qint64{bar->maximum()} * scrolledTo / 100));
    const QPoint topLeft = view_->viewport()->mapToGlobal(QPoint(0, 0));
    const int first = view_->offsetAt(topLeft + QPoint(6, 6));
    const int last = view_->characterCount() - 2;
    QVERIFY2(!view_->characterRect(first).isEmpty(), "the view shows nothing");
    const int rightEdge = topLeft.x() + view_->viewport()->width();
    const int bottom = topLeft.y() + view_->viewport()->height();
    const QFontMetrics metrics(view_->font());
    int rows = 0;
    // Row after row down the viewport, from the first character of each.
    for (int rowStart = first;;) {
      const QRect start = view_->characterRect(rowStart);
      const int below = start.bottom() + start.height() / 2;
      if (below >= bottom) break;
      const int next = view_->offsetAt(QPoint(topLeft.x() + 6, below));
      if (next > last) break;
      QVERIFY(next > rowStart);
      ++rows;
      // The row ends with a blank; its last word ends just before it.
      const int rowEnd = view_->characterRect(next - 2).right();
      const QString word = view_->textBetween(next, next + 16).section(u' ', 0, 0);
      QVERIFY2(rowEnd + metrics.horizontalAdvance(u' ' + word) > rightEdge - 2 * 4,
               qPrintable(QStringLiteral("row %1 ends at x %2 of %3, before \"%4\"")
                              .arg(rows)
                              .arg(rowEnd)
                              .arg(rightEdge)
                              .arg(word)));
      rowStart = next;
    }
    QVERIFY2(rows > 150, qPrintable(QString::number(rows)));
  }

  // With the focus the view shows a focus frame around its text, as the other boxes mark theirs;
  // the text inside stays as it was.
  void focusShowsAFrame() {
    view_->setText("alpha\r\n");
    auto* elsewhere = new QPushButton(QStringLiteral("elsewhere"), window_.get());
    elsewhere->move(10, 150);
    elsewhere->show();
    elsewhere->setFocus();
    QTRY_VERIFY(!view_->hasFocus());
    const QImage without = view_->grab().toImage();
    view_->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(view_->hasFocus());
    const QImage with = view_->grab().toImage();
    QCOMPARE(with.size(), without.size());
    const QRect inner = view_->viewport()->geometry().adjusted(4, 4, -4, -4);
    int changedOutside = 0;
    int changedInside = 0;
    for (int y = 0; y < with.height(); ++y) {
      for (int x = 0; x < with.width(); ++x) {
        if (with.pixel(x, y) == without.pixel(x, y)) continue;
        ++(inner.contains(x, y) ? changedInside : changedOutside);
      }
    }
    QVERIFY2(changedOutside > 100, qPrintable(QString::number(changedOutside)));
    QCOMPARE(changedInside, 0);
  }

  void wheelScrollsTheText() {
    view_->setText(numberedLines(200));
    const QPoint at = view_->viewport()->rect().center();
    QWheelEvent wheel(at, view_->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view_->viewport(), &wheel);
    QVERIFY(view_->verticalScrollBar()->value() > 0);
  }

  // Shift with the movement keys selects from the caret; Ctrl+C puts the selection on the
  // clipboard, lines joined by "\n".
  void shiftKeysSelectAndCtrlCCopies() {
    view_->setText("first line\r\nsecond\rthird\r\n");
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(0));
    press(Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(view_->selectedText(), QStringLiteral("first line"));
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(view_->selectedText(), QStringLiteral("first line\nsecond\n"));
    press(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("first line\nsecond\n"));
    press(Qt::Key_Left, Qt::ShiftModifier);
    press(Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(view_->selectedText(), QStringLiteral("first line\nsecon"));
    press(Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(view_->selectedText(), view_->toPlainText());
  }

  // Dragging the mouse selects from where it was pressed to where it is let go.
  void mouseSelects() {
    view_->setText("first line\r\nsecond\r\n");
    const int sec = int(QStringLiteral("first line\nsec").size());
    QTest::mousePress(view_->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(6));
    QTest::mouseMove(view_->viewport(), pointOf(sec));
    QTest::mouseRelease(view_->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(sec));
    QCOMPARE(view_->selectedText(), QStringLiteral("line\nsec"));
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, Qt::ShiftModifier, pointOf(2));
    QCOMPARE(view_->selectedText(), QStringLiteral("rst "));
  }

  void ctrlASelectsAll() {
    view_->setText(numberedLines(300));
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), view_->toPlainText());
    QVERIFY(view_->toPlainText().startsWith(QStringLiteral("line 0\nline 1\n")));
  }

  // The context menu offers Copy, greyed without a selection, and Select All.
  void contextMenuCopiesAndSelectsAll() {
    view_->setText("alpha\r\nbeta\r\n");
    QStringList offered;
    bool copyEnabled = true;
    QTimer::singleShot(0, this, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(menu != nullptr);
      for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        offered << action->text();
        if (action->text() == QStringLiteral("&Copy")) copyEnabled = action->isEnabled();
      }
      for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("Select All")) action->trigger();
      }
      menu->close();
    });
    const QPoint at = view_->viewport()->rect().center();
    QContextMenuEvent opened(QContextMenuEvent::Mouse, at, view_->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view_->viewport(), &opened);
    QCOMPARE(offered, (QStringList{"&Copy", "Select All"}));
    QVERIFY(!copyEnabled);
    QCOMPARE(view_->selectedText(), QStringLiteral("alpha\nbeta\n"));
  }

  // A screen reader finds read-only text, can read any part of it and sees the selection.
  void assistiveTechnologyReadsTheText() {
    view_->setAccessibleName(QStringLiteral("Decrypted text"));
    view_->setText(numberedLines(200) + "caf\xc3\xa9 \xe9");
    const QString whole = view_->toPlainText();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view_);
    QVERIFY(face != nullptr);
    QCOMPARE(face->role(), QAccessible::EditableText);
    QVERIFY(face->state().readOnly);
    QVERIFY(face->state().focusable);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Decrypted text"));
    QAccessibleTextInterface* text = face->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->characterCount(), int(whole.size()));
    QCOMPARE(text->text(0, text->characterCount()), whole);
    // Past the index's first checkpoints, and the last line's decoded characters.
    const int at = int(whole.indexOf(QStringLiteral("line 150")));
    QCOMPARE(text->text(at, at + 8), QStringLiteral("line 150"));
    QCOMPARE(text->text(text->characterCount() - 6, text->characterCount()), u"café é"_qs);
    QCOMPARE(text->selectionCount(), 0);
    text->setSelection(0, at, at + 8);
    QCOMPARE(view_->selectedText(), QStringLiteral("line 150"));
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, at);
    QCOMPARE(end, at + 8);
    QCOMPARE(text->offsetAtPoint(view_->characterRect(at + 5).center()), at + 5);
  }

  // The view keeps the text box's look and manners: focus by Tab and click, the base colour
  // behind the text, the window's font, a sunken frame.
  void looksLikeTheTextBox() {
    QPlainTextEdit box;
    box.setReadOnly(true);
    QCOMPARE(view_->focusPolicy(), box.focusPolicy());
    QCOMPARE(view_->viewport()->backgroundRole(), box.viewport()->backgroundRole());
    QCOMPARE(view_->frameShape(), box.frameShape());
    QCOMPARE(view_->frameShadow(), box.frameShadow());
    QCOMPARE(view_->font(), box.font());
  }
};

QTEST_MAIN(TestDecryptedTextView)
#include "test_decrypted_text_view.moc"
