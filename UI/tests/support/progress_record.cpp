#include "support/progress_record.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <cmath>

#include "longwork/progress_figures.h"

ProgressRecord progressRecordFrom(const QString& path) {
  ProgressRecord record;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return record;
  while (!file.atEnd()) {
    const QList<QByteArray> fields = file.readLine().simplified().split(' ');
    if (fields.size() == 3 && fields[1] == "total") record.total = fields[2].toULongLong();
    if (fields.size() == 3 && fields[1] == "end") {
      record.end = std::chrono::milliseconds(fields[2].toLongLong());
    }
    if (fields.size() == 2 && !fields[0].startsWith('#')) {
      record.readings.push_back(
          {std::chrono::milliseconds(fields[0].toLongLong()), fields[1].toULongLong()});
    }
  }
  return record;
}

bool writeProgressRecord(const QString& path, const ProgressRecord& record,
                         const QStringList& comment) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
  QTextStream out(&file);
  for (const QString& line : comment) out << "# " << line << '\n';
  out << "# total " << record.total << '\n';
  for (const ProgressReading& reading : record.readings) {
    out << reading.at.count() << ' ' << reading.done << '\n';
  }
  out << "# end " << record.end.count() << '\n';
  out.flush();
  return out.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
}

double worstTimeLeftError(const ProgressRecord& record, double from) {
  TimeLeftEstimate estimate;
  double worst = 0;
  for (const ProgressReading& reading : record.readings) {
    estimate.observe(reading.at, reading.done);
    const double reallyLeft = std::chrono::duration<double>(record.end - reading.at).count();
    const auto left = estimate.left(record.total);
    if (static_cast<double>(reading.done) < from * static_cast<double>(record.total) ||
        reallyLeft <= 2.0) {
      continue;
    }
    if (!left) return 1.0;
    const double off = std::abs(static_cast<double>(left->count()) - reallyLeft);
    worst = std::max(worst, std::max(0.0, off - 1.0) / reallyLeft);
  }
  return worst;
}
