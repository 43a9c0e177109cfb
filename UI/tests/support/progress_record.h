#pragma once
// Readings of a run's progress as the progress window makes them (the time since the work began
// and the figure done), read from and written to a file, and how far the estimate of the time left
// strays from the time really left over such a record.

#include <QString>
#include <chrono>
#include <cstdint>
#include <vector>

struct ProgressReading {
  std::chrono::milliseconds at;
  uint64_t done;
};

// A sequence of readings, the total, and when the work ended.
struct ProgressRecord {
  std::vector<ProgressReading> readings;
  uint64_t total = 0;
  std::chrono::milliseconds end{0};
};

// The file's lines: "# total T" and "# end E" (milliseconds), other lines that begin with "#" as
// comments, and one "AT DONE" a reading. Missing or unreadable: an empty record.
ProgressRecord progressRecordFrom(const QString& path);

// Writes `record` in that form under the comment lines `comment`; false where it cannot.
bool writeProgressRecord(const QString& path, const ProgressRecord& record,
                         const QStringList& comment);

// The largest error of the estimate against the time really left, as a fraction of it, over the
// readings from the fraction `from` of the work on while more than two seconds were left; 1 where
// it gave no estimate at such a reading. The estimate is rounded up to whole seconds, so the first
// second of a difference does not count.
double worstTimeLeftError(const ProgressRecord& record, double from);
