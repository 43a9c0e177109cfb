/*
 * Turns progress figures into text and estimates the time left from a series of readings. The text
 * functions keep no state; TimeLeftEstimate does, and left() works from the last reading and the
 * smoothed rate that observe() stored. Its optional result is what timesText() takes, which leaves
 * the estimate out when there is none.
 */
#include "longwork/progress_figures.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

QString durationText(std::chrono::seconds duration) {
  const auto total = duration.count() < 0 ? 0 : duration.count();
  const auto hours = total / 3600;
  const auto minutes = (total / 60) % 60;
  const auto seconds = total % 60;
  const QString rest = QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0'));
  if (hours == 0) return QStringLiteral("%1:%2").arg(minutes).arg(rest);
  return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(rest);
}

namespace {

// The span of the smoothed rate: half the time since the pace began, at least 10 s, so that the
// bursts of a busy machine, seconds long, average out.
constexpr double spanOfTimeSincePace = 0.5;
constexpr double minimumSpan = 10000.0;
constexpr double longestLeft = 365.0 * 24 * 3600;

QString dataSize(uint64_t bytes) {
  return QLocale::c().formattedDataSize(static_cast<qint64>(bytes), 1,
                                        QLocale::DataSizeTraditionalFormat);
}

}  // namespace

QString byteFiguresText(uint64_t done, uint64_t total) {
  return QStringLiteral("%1 of %2 read").arg(dataSize(done), dataSize(total));
}

QString candidateFiguresText(uint64_t tested, uint64_t expected) {
  // Nothing reported yet: a large search prepares its sieve before the first test.
  if (expected == 0) return QStringLiteral("No candidate tested yet");
  if (tested <= expected) {
    return QStringLiteral("%1 of about %2 candidates tested").arg(tested).arg(expected);
  }
  return QStringLiteral("%1 candidates tested, more than the %2 usual for this size")
      .arg(tested)
      .arg(expected);
}

QString timesText(std::chrono::seconds elapsed, std::optional<std::chrono::seconds> left) {
  QString text = QStringLiteral("Elapsed %1").arg(durationText(elapsed));
  if (left) text += QStringLiteral(", about %1 left").arg(durationText(*left));
  return text;
}

std::optional<int> barThousandths(uint64_t done, uint64_t total) {
  if (total == 0 || done > total) return std::nullopt;
  // Worked in double, since done * 1000 could overflow 64 bits; the cast drops the fraction, so 1
  // of 3 gives 333.
  return static_cast<int>(static_cast<double>(done) * 1000.0 / static_cast<double>(total));
}

void TimeLeftEstimate::observe(std::chrono::milliseconds now, uint64_t done) {
  if (!startDone_) startDone_ = done;
  if (!paceStart_) {
    // The first reading that moved only sets the start of the pace; a rate needs a later one to
    // compare with it.
    if (done != *startDone_) paceStart_ = now;
  } else if (now > lastTime_) {
    const double interval = static_cast<double>((now - lastTime_).count());
    // A figure that fell back counts as no progress: the unsigned difference would wrap to a huge
    // rate.
    const double rate = done > lastDone_ ? static_cast<double>(done - lastDone_) / interval : 0.0;
    if (!perMillisecond_) {
      perMillisecond_ = rate;
    } else {
      const double span = std::max(
          minimumSpan, static_cast<double>((now - *paceStart_).count()) * spanOfTimeSincePace);
      *perMillisecond_ += (rate - *perMillisecond_) * (1.0 - std::exp(-interval / span));
    }
  }
  lastTime_ = now;
  lastDone_ = done;
}

std::optional<std::chrono::seconds> TimeLeftEstimate::left(uint64_t total) const {
  if (!perMillisecond_ || *perMillisecond_ <= 0.0 || total <= lastDone_) return std::nullopt;
  // 600 left at 0.5 per millisecond is 1200 ms, or 1.2 s, which the rounding below makes 2 s.
  const double leftSeconds = static_cast<double>(total - lastDone_) / *perMillisecond_ / 1000.0;
  // Rounded up: "0:00 left" while work remains would be wrong. A pace near nothing says a year.
  return std::chrono::seconds(static_cast<int64_t>(std::ceil(std::min(leftSeconds, longestLeft))));
}
