/*
 * Keeps one line on standard error, rewritten after a carriage return. While shown, report() feeds
 * the time estimate on each call but redraws only after redrawInterval, and draw() fits the text
 * to the terminal's width. drawnWidth_ remembers how many columns have been covered, so that a
 * shorter line or erase() blanks the rest.
 */
#include "terminal/terminal_progress.h"

#include <cstdio>

#include <utility>
#include "os/terminal/terminal.h"

namespace {

using std::chrono::milliseconds;

constexpr milliseconds redrawInterval{100};
constexpr int barWidth = 10;

// Rounded down: 437 thousandths give 4 of 10 marks, and 999 still leaves the last one open.
// Without a value the bar is all tildes.
QString bar(std::optional<int> thousandths) {
  if (!thousandths) return QStringLiteral("[%1]").arg(QString(barWidth, u'~'));
  const int filled = *thousandths * barWidth / 1000;
  return QStringLiteral("[%1%2]").arg(QString(filled, u'#'), QString(barWidth - filled, u'-'));
}

void writeToTerminal(const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
  std::fflush(stderr);
}

}  // namespace

TerminalProgress::TerminalProgress(bool shown, QString what, Figures figures)
    : shown_(shown),
      what_(std::move(what)),
      figures_(figures),
      start_(std::chrono::steady_clock::now()),
      lastDrawn_(start_) {}

TerminalProgress::~TerminalProgress() {
  erase();
}

void TerminalProgress::erase() {
  if (!drawn_) return;
  writeToTerminal(QStringLiteral("\r%1\r").arg(QString(drawnWidth_, u' ')));
  drawn_ = false;
  drawnWidth_ = 0;
}

void TerminalProgress::report(uint64_t done, uint64_t total) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  done_ = done;
  total_ = total;
  estimate_.observe(std::chrono::duration_cast<milliseconds>(now - start_), done);
  if (drawn_ && now - lastDrawn_ < redrawInterval) return;
  lastDrawn_ = now;
  draw();
}

void TerminalProgress::draw() {
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(lastDrawn_ - start_);
  const std::optional<std::chrono::seconds> left = estimate_.left(total_);
  QString measure;
  QString figures;
  if (figures_ != Figures::none) {
    measure = u' ' + bar(barThousandths(done_, total_));
    figures = u' ' + (figures_ == Figures::bytes ? byteFiguresText(done_, total_)
                                                 : candidateFiguresText(done_, total_));
  }
  const QString time = left ? QStringLiteral(", %1 left").arg(durationText(*left))
                            : QStringLiteral(", elapsed %1").arg(durationText(elapsed));
  // A line that wraps cannot be redrawn in place: on a narrow terminal the elapsed time goes
  // first, then the figures, then what still does not fit.
  const qsizetype width = engine::terminalColumns() - 1;
  QString line = what_ + measure + figures + time;
  if (line.size() > width && !left) line = what_ + measure + figures;
  // With a time left at 80 columns, parts of 30, 13, 25 and 15 characters make 83, over the 79
  // allowed, so the figures go and 58 remain. An elapsed time dropped above comes back here in
  // place of the figures.
  if (line.size() > width) line = what_ + measure + time;
  line.truncate(width);
  // Spaces over what a longer line drew before.
  const QString padding(std::max<qsizetype>(0, drawnWidth_ - line.size()), u' ');
  writeToTerminal(u'\r' + line + padding);
  // Does not shrink until erase(): after 60 columns, a line of 52 gets 8 spaces and the width
  // stays 60.
  drawnWidth_ = std::max(drawnWidth_, line.size());
  drawn_ = true;
}
