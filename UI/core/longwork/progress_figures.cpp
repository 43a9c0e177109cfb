#include "longwork/progress_figures.h"

#include <QLocale>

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
  return static_cast<int>(static_cast<double>(done) * 1000.0 / static_cast<double>(total));
}

void TimeLeftEstimate::observe(std::chrono::milliseconds now, uint64_t done) {
  if (!startDone_) startDone_ = done;
  if (!paceStart_ && done != *startDone_) {
    paceStart_ = now;
    paceStartDone_ = done;
  }
  lastTime_ = now;
  lastDone_ = done;
}

std::optional<std::chrono::seconds> TimeLeftEstimate::left(uint64_t total) const {
  if (!paceStart_ || lastDone_ <= paceStartDone_ || total <= lastDone_) return std::nullopt;
  const double perUnit = static_cast<double>((lastTime_ - *paceStart_).count()) /
                         static_cast<double>(lastDone_ - paceStartDone_);
  const double leftMs = perUnit * static_cast<double>(total - lastDone_);
  // Rounded up: "0:00 left" while work remains would be wrong.
  return std::chrono::seconds(static_cast<int64_t>((leftMs + 999.0) / 1000.0));
}
