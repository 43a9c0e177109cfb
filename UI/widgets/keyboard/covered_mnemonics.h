#pragma once
// A button that is drawn wholly under a sibling above it cannot be seen, so it takes no keyboard
// shortcut: Alt with its access key goes to the button that is seen. Qt's own rule counts every
// shown button, covered or not, so two stacked "&Next >>" buttons would share Alt+N and the
// covered one could take it.

#include <QHash>
#include <QKeySequence>
#include <QObject>

class QAbstractButton;
class QWidget;

// Watches the buttons among the children of `container` for as long as the container lives (it
// is the watcher's parent): whenever a child is shown, hidden, moved, resized, restacked, added or
// removed, each covered button gives up its shortcut and each uncovered one gets its own back.
class CoveredButtonMnemonics : public QObject {
 public:
  explicit CoveredButtonMnemonics(QWidget& container);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void update();
  void setCovered(QAbstractButton* button, bool covered);

  QWidget& container_;
  // The shortcuts that covered buttons gave up, to hand back once they are seen again.
  QHash<const QObject*, QKeySequence> heldBack_;
};
