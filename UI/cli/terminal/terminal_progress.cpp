#include "terminal/terminal_progress.h"

#include <cstdio>
#include <utility>

namespace {

using std::chrono::milliseconds;

constexpr milliseconds redrawInterval{100};
constexpr int barWidth = 20;
// Narrower than the narrowest usual terminal: a line that wraps cannot be redrawn in place.
constexpr qsizetype widestLine = 79;

QString bar(std::optional<int> thousandths) {
  if (!thousandths) return QStringLiteral("[%1]").arg(QString(barWidth, u'~'));
  const int filled = *thousandths * barWidth / 1000;
  return QStringLiteral("[%1%2] %3%")
      .arg(QString(filled, u'#'), QString(barWidth - filled, u'-'))
      .arg(*thousandths / 10, 3);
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
  QString line = what_;
  switch (figures_) {
    case Figures::bytes:
      line += u' ' + bar(barThousandths(done_, total_)) + u' ' + byteFiguresText(done_, total_);
      break;
    case Figures::candidates:
      line +=
          u' ' + bar(barThousandths(done_, total_)) + u' ' + candidateFiguresText(done_, total_);
      break;
    case Figures::none:
      break;
  }
  line += QStringLiteral(", ") + timesText(elapsed, estimate_.left(total_));
  line.truncate(widestLine);
  // Spaces over what a longer line drew before.
  const QString padding(std::max<qsizetype>(0, drawnWidth_ - line.size()), u' ');
  writeToTerminal(u'\r' + line + padding);
  drawnWidth_ = std::max(drawnWidth_, line.size());
  drawn_ = true;
}
