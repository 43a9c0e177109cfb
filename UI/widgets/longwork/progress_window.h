#pragma once
// The small modal window that long work shows after its first second: what is being done, its
// figures with a bar, the elapsed time and the time left, and Cancel. It reads the work's sink a
// few times a second on the window's thread; it never runs the work itself.

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include "longwork/long_work.h"
#include "longwork/progress_figures.h"

class QLabel;
class QProgressBar;
class QPushButton;

class ProgressWindow : public QDialog {
  Q_OBJECT

 public:
  // How often the figures are read and shown: often enough to look live, rarely enough to cost
  // the work nothing.
  static constexpr std::chrono::milliseconds refreshInterval{100};

  // `started` runs from the start of the work, so that the elapsed time counts the first second.
  ProgressWindow(QWidget& owner, const LongWork& description, ProgressSink& sink,
                 const QElapsedTimer& started);

  QLabel* what = nullptr;  // "Generating a prime of 32767 bits"
  QProgressBar* bar = nullptr;
  QLabel* figures = nullptr;  // "143 of about 575 candidates tested"
  QLabel* times = nullptr;    // "Elapsed 0:12, about 0:36 left"
  QLabel* note = nullptr;     // why Cancel is greyed, for work that cannot stop part way
  QPushButton* cancel = nullptr;

  // Reads the sink and shows its figures.
  void refresh();

 protected:
  // Escape and the close box ask the work to stop, as Cancel does; the window stays until the
  // work has ended.
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void requestCancel();

  LongWork description_;
  ProgressSink& sink_;
  const QElapsedTimer& started_;
  TimeLeftEstimate estimate_;
  QTimer refreshTimer_;
};
