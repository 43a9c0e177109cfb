#pragma once
// The figures of the progress window as text, and the estimate of the time left.

#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>

// "0:07", "12:05", "1:02:03".
QString durationText(std::chrono::seconds duration);

// "3.2 MB of 20.0 MB read".
QString byteFiguresText(uint64_t done, uint64_t total);

// "143 of about 575 candidates tested"; past the expected number, says so; before the first
// report (nothing expected yet), that none was tested.
QString candidateFiguresText(uint64_t tested, uint64_t expected);

// "Elapsed 0:12, about 0:36 left", or without the estimate while there is none.
QString timesText(std::chrono::seconds elapsed, std::optional<std::chrono::seconds> left);

// The bar's position in thousandths, 0 to 1000; nullopt when the total is unknown (0) or has been
// passed, where the bar shows that it is busy without a position.
std::optional<int> barThousandths(uint64_t done, uint64_t total);

// The time left at a smoothed rate. The rate counts from the first figure that moved away from
// where the work started, so that a slow start (a prime search builds its sieve first) does not
// count as the pace of the rest. From there each reading's rate since the one before enters an
// average that weighs the recent past most: over a span of half the time since the pace began
// (ten seconds at least), so that a pause of a few seconds on a busy machine barely moves the
// estimate, and a pace that changes for good is followed within a fraction of the run.
class TimeLeftEstimate {
 public:
  // One reading of the figures at `now` (time since the work began).
  void observe(std::chrono::milliseconds now, uint64_t done);
  // The time the rest takes at the pace seen; nullopt until two readings differ, and when
  // nothing is left to do.
  std::optional<std::chrono::seconds> left(uint64_t total) const;

 private:
  std::optional<uint64_t> startDone_;
  std::optional<std::chrono::milliseconds> paceStart_;
  std::chrono::milliseconds lastTime_{0};
  uint64_t lastDone_ = 0;
  std::optional<double> perMillisecond_;  // the smoothed rate
};
