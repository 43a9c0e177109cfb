#include "wizards/run_progress.h"

namespace {

using std::chrono::milliseconds;

// Few enough steps that a run whose steps turn slow (a key's first use of a character) still
// reads the clock well within a second.
constexpr int longestStride = 64;

}  // namespace

ProgressPacer::ProgressPacer(const RunProgress* progress, qint64 fileSize, QString cancelled)
    : progress_(progress),
      fileSize_(fileSize),
      cancelled_(std::move(cancelled)),
      lastReport_(std::chrono::steady_clock::now()),
      lastClock_(lastReport_) {}

void ProgressPacer::paced(qint64 bytesRead) {
  const auto now = std::chrono::steady_clock::now();
  if (progress_->interval > milliseconds(0)) {
    const auto sinceClock = now - lastClock_;
    if (sinceClock < milliseconds(1) && stride_ < longestStride) stride_ *= 2;
    if (sinceClock > milliseconds(4) && stride_ > 1) stride_ /= 2;
  }
  lastClock_ = now;
  stepsToClock_ = stride_;
  if (now - lastReport_ < progress_->interval) return;
  lastReport_ = now;
  if (progress_->report) progress_->report(bytesRead, fileSize_);
  if (progress_->cancelRequested && progress_->cancelRequested()) throw RunCancelled(cancelled_);
}
