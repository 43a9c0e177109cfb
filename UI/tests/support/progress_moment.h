#pragma once
// An action taken at a moment of long work that its progress window shows, instead of after a
// time: a run on a busy machine may be anywhere after a given time, but not after its own events.

#include <QObject>
#include <functional>

class ProgressWindow;

enum class ProgressMoment {
  shown,         // the progress window has appeared
  firstFigures,  // its bar has moved past nothing, with less than the given part of the work done
};

// Runs `during` once, on the window's thread, at `moment` of the first progress window that
// appears while it lives, out of the window's own event so that the window has ended it first.
// With firstFigures, a bar first seen at `beforeThousandths` or beyond never acts: the work was
// not seen early enough to be sure that it goes on long after.
class AtProgress : public QObject {
 public:
  AtProgress(ProgressMoment moment, std::function<void()> during, int beforeThousandths = 1000);
  ~AtProgress() override;
  AtProgress(const AtProgress&) = delete;
  AtProgress& operator=(const AtProgress&) = delete;

  bool acted = false;
  // The bar's position when it acted, or its first position past nothing when it did not.
  int thousandthsSeen = -1;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  void act();

  ProgressMoment moment_;
  std::function<void()> during_;
  int beforeThousandths_;
  bool watching_ = false;
};
