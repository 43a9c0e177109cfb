#pragma once
// What holds the main window while long work runs: the busy cursor, the user's input held back,
// and a close of the window turned into a request to stop. Each undoes itself on every way out.

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// The busy cursor over every window of the program, for the whole run.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

  // Once a window offers Cancel: the pointer with a busy mark, which says that a click still
  // counts.
  void allowClicks();
};

// Drops the clicks, keys, wheel turns and shortcuts meant for any window but the one let through.
// They are dropped, not held for later: a click made while waiting must not start a command once
// the work is over.
class UserInputHold : public QObject {
 public:
  UserInputHold();
  ~UserInputHold() override;
  UserInputHold(const UserInputHold&) = delete;
  UserInputHold& operator=(const UserInputHold&) = delete;

  // Input to `window` and its children goes through (the progress window's Cancel).
  void letThrough(QWidget* window) { letThrough_ = window; }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  QPointer<QWidget> letThrough_;
};

// Turns a close of `window` into `onClose` while the work runs, and remembers that it was asked.
class CloseDeferral : public QObject {
 public:
  CloseDeferral(QWidget& window, std::function<void()> onClose);
  ~CloseDeferral() override;
  CloseDeferral(const CloseDeferral&) = delete;
  CloseDeferral& operator=(const CloseDeferral&) = delete;

  bool closeAsked() const { return closeAsked_; }
  // Stops turning closes away, so that the close asked for can be carried out.
  void release();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  std::function<void()> onClose_;
  bool closeAsked_ = false;
  bool watching_ = true;
};
