#pragma once
// The read-only display of the decrypted text. It holds the decrypted bytes themselves, shared
// with the file's write, and a sparse index of their lines; only the pieces on screen are decoded
// (displayText) and laid out, wrapped at the view's width, and their layouts are kept until they
// leave the screen. A line of several pieces wraps as one paragraph: the last row of a piece that
// its line goes on from is laid out with the next piece instead, so no row ends at a cut. It
// scrolls by visual line (VisualLines), so that a paragraph taller than the view shows line by
// line: keyboard, wheel and mouse scroll it; the mouse and Shift with the movement keys select,
// Ctrl+C copies and Ctrl+A selects all. With the focus it draws the focus frame of the style around
// its own.

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "display/text_lines.h"
#include "display/visual_lines.h"

class QTextLayout;

class DecryptedTextView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit DecryptedTextView(QWidget* parent = nullptr);
  ~DecryptedTextView() override;

  // Shows the first `shownSize` bytes of `bytes` (all of them when negative), holding `bytes`
  // itself: no copy is made.
  void setText(QByteArray bytes, qsizetype shownSize = -1);
  void clear();
  // The whole text as shown, lines joined by "\n".
  QString toPlainText() const;
  const QByteArray& bytes() const { return lines_.bytes(); }
  // Memory held beside the bytes: the line index.
  qsizetype indexBytes() const { return lines_.indexBytes(); }

  QString selectedText() const;
  void selectAll();
  void copy() const;

  // Characters counted over toPlainText(), for assistive technology.
  int characterCount() const;
  QString textBetween(int startOffset, int endOffset) const;
  // The selection as character offsets, start before end; equal when nothing is selected.
  std::pair<int, int> selectionOffsets() const;
  void selectOffsets(int startOffset, int endOffset);
  int cursorOffset() const;
  QRect characterRect(int offset) const;
  int offsetAt(const QPoint& point) const;
  void scrollToOffset(int offset);

 signals:
  // A new text was set (or the text was cleared).
  void textChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // A place in the text: a piece of TextLines and a character of that piece as shown.
  struct Spot {
    qsizetype piece = 0;
    int column = 0;
    auto operator<=>(const Spot&) const = default;
  };
  // A piece on screen: its layout, with its first line at `top` in the viewport (above the
  // viewport for the top piece when it is scrolled into).
  // The layout of a piece: the last row of the piece before it where its line goes on into this
  // one (`head` characters, from column `headFrom` of that piece), then the piece itself up to
  // its own last row where its line goes on (`own` characters).
  struct Laid {
    std::unique_ptr<QTextLayout> layout;
    int head = 0;
    int headFrom = 0;
    int own = 0;
    bool afterCut = false;
    bool beforeCut = false;
  };
  struct Placed {
    qsizetype piece = 0;
    qreal top = 0;
    const Laid* laid = nullptr;
  };

  // The layout of `piece` at the view's width, kept while it is on screen.
  const Laid& laidOf(qsizetype piece);
  QTextLayout& layoutOf(qsizetype piece) { return *laidOf(piece).layout; }
  Laid layOut(qsizetype piece);
  void wrap(QTextLayout& layout) const;
  // Where the last row of `piece` begins, as the whole line wraps: the layout of the piece after
  // it begins there. The piece's length where its line ends with it.
  int carriedFrom(qsizetype piece);
  int lastRowStart(const QString& head, const QString& own) const;
  // Position of `spot` in the layout of `piece`, clamped to it; `spot` at a position of it.
  static int positionIn(const Laid& laid, qsizetype piece, const Spot& spot);
  static Spot spotIn(const Laid& laid, qsizetype piece, int position);
  // Whether the layout of `piece` shows `spot`.
  static bool holds(const Laid& laid, qsizetype piece, const Spot& spot);
  // The piece whose layout shows `spot`.
  qsizetype holderOf(const Spot& spot);
  // Lays out the pieces from the top line down to the viewport's bottom, drops the layouts of
  // the others and brings the scroll bar up to date.
  void place();
  void forgetLayouts();
  void syncScrollBar();
  void scrolledTo(int value);
  // The visual line before and after `line`, within the text.
  std::optional<VisualLines::Line> lineBefore(const VisualLines::Line& line);
  std::optional<VisualLines::Line> lineAfter(const VisualLines::Line& line);
  qreal heightOf(const VisualLines::Line& line);
  VisualLines::Line lineOf(const Spot& spot);
  // The highest top line at which `line` is still wholly on screen.
  VisualLines::Line topShowingLast(const VisualLines::Line& line);
  int linesPerPage() const;
  Spot spotAt(const QPoint& point) const;
  int pieceLength(qsizetype piece) const;
  std::optional<Spot> caretMovedBy(int key, bool control);
  Spot caretMovedByLines(int lines);
  void moveCaret(const Spot& to, bool extend);
  void showSpot(const Spot& spot);
  void updateScrollRange();
  void selectionChanged();
  // Character offset of `spot` over toPlainText(), and back.
  int offsetOf(const Spot& spot) const;
  Spot spotOf(int offset) const;
  // Character offset where each checkpoint of TextLines begins, counted when first asked for.
  const std::vector<int>& checkpointOffsets() const;

  TextLines lines_;
  VisualLines visual_;
  VisualLines::Line top_;
  // The last top line: the end of the text fills the viewport from there.
  VisualLines::Line lastTop_;
  std::map<qsizetype, Laid> layouts_;
  // carriedFrom() of the pieces asked about, until the width or the font changes.
  std::map<qsizetype, int> carries_;
  std::vector<Placed> placed_;
  bool syncing_ = false;
  Spot anchor_;
  Spot caret_;
  bool selecting_ = false;
  mutable std::vector<int> checkpointOffsets_;
  mutable int characterCount_ = -1;
};
