#include "longwork/progress_window.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

ProgressWindow::ProgressWindow(QWidget& owner, const LongWork& description, ProgressSink& sink,
                               const QElapsedTimer& started)
    : QDialog(&owner), description_(description), sink_(sink), started_(started) {
  setObjectName(QStringLiteral("progresswindow"));
  setWindowTitle(description.title);
  setWindowModality(Qt::WindowModal);
  // A title and a close box (which asks as Cancel does); nothing to minimise or resize.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  what = new QLabel(description.what, this);
  bar = new QProgressBar(this);
  bar->setTextVisible(false);
  figures = new QLabel(this);
  times = new QLabel(this);
  note = new QLabel(QStringLiteral("This step cannot be stopped part way."), this);
  cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(what);
  layout->addWidget(bar);
  layout->addWidget(figures);
  layout->addWidget(times);
  layout->addWidget(note);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  if (description.shown == ProgressShown::busyOnly) {
    bar->setRange(0, 0);
    figures->hide();
  } else {
    bar->setRange(0, 1000);
  }
  // Work that cannot stop part way (an engine call without a progress callback) keeps the
  // button where it always is, greyed, with the reason beside it: a Cancel that did nothing would
  // mislead, and a missing one would leave the user looking for it.
  const bool cancellable = description.stopping == Stopping::cancellable;
  cancel->setEnabled(cancellable);
  note->setVisible(!cancellable);
  connect(cancel, &QPushButton::clicked, this, &ProgressWindow::requestCancel);

  // Wide enough for the longest figures of its kind, so that the window keeps its size while
  // they change.
  const QFontMetrics metrics = figures->fontMetrics();
  const QString longest = std::max(
      {candidateFiguresText(9999999, 999999), byteFiguresText(1023ull << 30, 1023ull << 30),
       timesText(std::chrono::hours(99), std::chrono::hours(99)), note->text()},
      [&](const QString& a, const QString& b) {
        return metrics.horizontalAdvance(a) < metrics.horizontalAdvance(b);
      });
  figures->setMinimumWidth(metrics.horizontalAdvance(longest));

  refreshTimer_.setInterval(refreshInterval);
  connect(&refreshTimer_, &QTimer::timeout, this, &ProgressWindow::refresh);
  refreshTimer_.start();
  refresh();
  setFixedSize(sizeHint());
}

void ProgressWindow::refresh() {
  const std::chrono::milliseconds now{started_.elapsed()};
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now);
  if (description_.shown == ProgressShown::busyOnly) {
    times->setText(timesText(elapsed, std::nullopt));
    return;
  }
  const ProgressSink::Figures seen = sink_.figures();
  estimate_.observe(now, seen.done);
  figures->setText(description_.shown == ProgressShown::bytes
                       ? byteFiguresText(seen.done, seen.total)
                       : candidateFiguresText(seen.done, seen.total));
  if (const auto position = barThousandths(seen.done, seen.total)) {
    bar->setRange(0, 1000);
    bar->setValue(*position);
  } else if (seen.total != 0) {
    bar->setRange(0, 0);
  }
  times->setText(timesText(elapsed, estimate_.left(seen.total)));
}

void ProgressWindow::requestCancel() {
  if (description_.stopping != Stopping::cancellable) return;
  sink_.requestCancel();
  cancel->setEnabled(false);
  what->setText(description_.what + QStringLiteral(": cancelling"));
}

void ProgressWindow::reject() {
  requestCancel();
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
  requestCancel();
  event->ignore();
}
