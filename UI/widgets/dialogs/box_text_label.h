#pragma once
// The label of a message box's text. It holds the text exactly as given, which is what a screen
// reader reads and Ctrl+C copies, and lays it out by rules of its own, kept in a copy for the
// layout alone: lines break at spaces, never inside a word that holds a path ("c:\tmp\a.txt",
// "(c:/tmp/a.txt)") where Unicode's line breaking would break one after its colon or a hyphen,
// and a path too wide for a line of its own breaks after its "\" and "/"; whatever is still too
// wide breaks anywhere, so that no text runs past the label's edge.

#include <QLabel>
#include <QStringList>

class BoxTextLabel : public QLabel {
 public:
  // `lineWidth` is the widest line the label takes before it wraps.
  BoxTextLabel(const QString& text, int lineWidth, QWidget* parent);

  // The lines of the text as laid out at `width`, each as it shows.
  QStringList rowsAt(int width) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int lineWidth_;
};
