#include "longwork/progress_window.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <algorithm>

namespace {

// Work that cannot stop part way (an engine call without a progress callback) keeps Cancel where
// it always is, greyed, with the reason beside it: a Cancel that did nothing would mislead, and a
// missing one would leave the user looking for it.
const QString cannotStopNote = QStringLiteral("This step cannot be stopped part way.");

}  // namespace

ProgressWindow::ProgressWindow(QWidget& owner, const LongWork& description, ProgressSink& sink,
                               const QElapsedTimer& started, std::function<void()> onShown)
    : QProgressDialog(&owner),
      description_(description),
      sink_(sink),
      started_(started),
      onShown_(std::move(onShown)) {
  setObjectName(QStringLiteral("progresswindow"));
  setWindowTitle(description.title);
  setWindowModality(Qt::NonModal);
  // A title and a close box (which asks as Cancel does); nothing to minimise or resize.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setAutoClose(false);
  setAutoReset(false);
  // The stock Cancel button, with its Escape shortcut (a button set in its place would leave a
  // second Escape shortcut behind, and neither would fire).
  setCancelButtonText(QStringLiteral("Cancel"));
  cancel = findChild<QPushButton*>();
  cancel->setAutoDefault(false);
  // The stock dialog hides itself at once on Cancel; here Cancel only asks.
  disconnect(this, SIGNAL(canceled()), this, SLOT(cancel()));
  connect(this, &QProgressDialog::canceled, this, &ProgressWindow::requestCancel);
  cancel->setEnabled(description.stopping == Stopping::cancellable);

  // Wide enough for the longest figures of its kind, so that the window keeps its size while
  // they change.
  const QFontMetrics metrics = fontMetrics();
  const QString longest = std::max(
      {candidateFiguresText(9999999, 999999), byteFiguresText(1023ull << 30, 1023ull << 30),
       timesText(std::chrono::hours(99), std::chrono::hours(99)), cannotStopNote,
       description.what + QStringLiteral(": cancelling")},
      [&](const QString& a, const QString& b) {
        return metrics.horizontalAdvance(a) < metrics.horizontalAdvance(b);
      });
  setMinimumWidth(metrics.horizontalAdvance(longest) + 4 * metrics.averageCharWidth());

  if (description.shown == ProgressShown::busyOnly) {
    setRange(0, 0);
  } else {
    setRange(0, 1000);
  }
  refresh();
  refreshTimer_.setInterval(refreshInterval);
  connect(&refreshTimer_, &QTimer::timeout, this, &ProgressWindow::refresh);
  // The stock dialog shows itself once the minimum duration has passed from the first value.
  setMinimumDuration(static_cast<int>(progressWindowDelay().count()));
  setValue(minimum());
}

void ProgressWindow::showEvent(QShowEvent* event) {
  QProgressDialog::showEvent(event);
  refresh();
  refreshTimer_.start();
  if (onShown_) onShown_();
}

void ProgressWindow::refresh() {
  const std::chrono::milliseconds now{started_.elapsed()};
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now);
  QStringList lines{cancelling_ ? description_.what + QStringLiteral(": cancelling")
                                : description_.what};
  if (description_.shown == ProgressShown::busyOnly) {
    lines << timesText(elapsed, std::nullopt);
  } else {
    const ProgressSink::Figures seen = sink_.figures();
    estimate_.observe(now, seen.done);
    lines << (description_.shown == ProgressShown::bytes
                  ? byteFiguresText(seen.done, seen.total)
                  : candidateFiguresText(seen.done, seen.total))
          << timesText(elapsed, estimate_.left(seen.total));
    // Before it shows, the stock dialog reads a value as the start of its minimum duration.
    if (isVisible()) {
      if (const auto position = barThousandths(seen.done, seen.total)) {
        setRange(0, 1000);
        setValue(*position);
      } else if (seen.total != 0) {
        setRange(0, 0);
      }
    }
  }
  if (description_.stopping != Stopping::cancellable) lines << cannotStopNote;
  setLabelText(lines.join(u'\n'));
}

void ProgressWindow::requestCancel() {
  if (description_.stopping != Stopping::cancellable || cancelling_) return;
  sink_.requestCancel();
  cancelling_ = true;
  cancel->setEnabled(false);
  refresh();
}

// Escape and the close box come here: they ask as Cancel does, and the window stays until the
// work has ended.
void ProgressWindow::reject() {
  requestCancel();
}
