#pragma once
// The read-only display of the decrypted text. It holds the decrypted bytes themselves, shared
// with the file's write, and a sparse index of their lines; only the lines on screen are decoded
// (displayText) and laid out, wrapped at the view's width. Keyboard, wheel and mouse scroll it;
// the mouse and Shift with the movement keys select, Ctrl+C copies and Ctrl+A selects all.

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "display/text_lines.h"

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
  bool event(QEvent* event) override;

 private:
  // A place in the text: a piece of TextLines and a character of that piece as shown.
  struct Spot {
    qsizetype piece = 0;
    int column = 0;
    auto operator<=>(const Spot&) const = default;
  };
  // One piece laid out on screen, its top at `top` in the viewport.
  struct LaidOut {
    qsizetype piece = 0;
    int top = 0;
    std::unique_ptr<QTextLayout> layout;
  };

  std::unique_ptr<QTextLayout> layOut(qsizetype piece) const;
  // The pieces on screen, from the top piece down to the viewport's bottom.
  std::vector<LaidOut> onScreen() const;
  Spot spotAt(const QPoint& point) const;
  int pieceLength(qsizetype piece) const;
  std::optional<Spot> caretMovedBy(int key, bool control) const;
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
  Spot anchor_;
  Spot caret_;
  bool selecting_ = false;
  mutable std::vector<int> checkpointOffsets_;
  mutable int characterCount_ = -1;
};
