// The progress window's figures as text, its bar, and the estimate of the time left.

#include <QTest>
#include <algorithm>
#include <chrono>

#include "longwork/progress_figures.h"
#include "support/progress_record.h"

using namespace std::chrono_literals;

namespace {

// Steady work of `total` units at `perSecond`, read every 100 ms, standing still from `pauseAt`
// for `pause` (a busy machine that gives the work no processor).
ProgressRecord steadyWithPause(uint64_t total, double perSecond, std::chrono::milliseconds pauseAt,
                               std::chrono::milliseconds pause) {
  ProgressRecord record;
  record.total = total;
  std::chrono::milliseconds now{0};
  double done = 0;
  while (done < static_cast<double>(total)) {
    now += 100ms;
    if (now <= pauseAt || now > pauseAt + pause) done += perSecond / 10;
    record.readings.push_back({now, std::min(total, static_cast<uint64_t>(done))});
  }
  record.end = now;
  return record;
}

}  // namespace

class ProgressFiguresTest : public QObject {
  Q_OBJECT

 private slots:
  void durations_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << qint64{0} << "0:00";
    QTest::newRow("seconds") << qint64{7} << "0:07";
    QTest::newRow("a minute") << qint64{60} << "1:00";
    QTest::newRow("minutes") << qint64{12 * 60 + 5} << "12:05";
    QTest::newRow("just under an hour") << qint64{3599} << "59:59";
    QTest::newRow("hours") << qint64{3600 + 2 * 60 + 3} << "1:02:03";
    QTest::newRow("negative counts as none") << qint64{-4} << "0:00";
  }
  void durations() {
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(durationText(std::chrono::seconds(seconds)), text);
  }

  void figures() {
    QCOMPARE(byteFiguresText(0, 20 * 1024 * 1024), QStringLiteral("0 bytes of 20.0 MB read"));
    QCOMPARE(byteFiguresText(1536, 3 * 1024 * 1024), QStringLiteral("1.5 kB of 3.0 MB read"));
    QCOMPARE(candidateFiguresText(143, 575), QStringLiteral("143 of about 575 candidates tested"));
    QCOMPARE(candidateFiguresText(0, 0), QStringLiteral("No candidate tested yet"));
    QCOMPARE(candidateFiguresText(575, 575), QStringLiteral("575 of about 575 candidates tested"));
    QCOMPARE(candidateFiguresText(2013, 575),
             QStringLiteral("2013 candidates tested, more than the 575 usual for this size"));
    QCOMPARE(timesText(12s, 36s), QStringLiteral("Elapsed 0:12, about 0:36 left"));
    QCOMPARE(timesText(12s, std::nullopt), QStringLiteral("Elapsed 0:12"));
  }

  void bar() {
    QCOMPARE(barThousandths(0, 200), std::optional(0));
    QCOMPARE(barThousandths(1, 3), std::optional(333));
    QCOMPARE(barThousandths(200, 200), std::optional(1000));
    // Past the end, and with no total, the bar can only show that it is busy.
    QCOMPARE(barThousandths(201, 200), std::nullopt);
    QCOMPARE(barThousandths(0, 0), std::nullopt);
    // Files of many gigabytes do not overflow.
    QCOMPARE(barThousandths(uint64_t{3} << 40, uint64_t{4} << 40), std::optional(750));
  }

  void timeLeftIsNotKnownUntilTheFiguresMove() {
    TimeLeftEstimate estimate;
    QCOMPARE(estimate.left(100), std::nullopt);
    estimate.observe(0ms, 0);
    estimate.observe(500ms, 0);
    QCOMPARE(estimate.left(100), std::nullopt);
  }

  void timeLeftLeavesASlowStartOut() {
    // Nothing for 57 s (the sieve of a large prime), then a candidate a second.
    TimeLeftEstimate estimate;
    estimate.observe(0ms, 0);
    estimate.observe(57000ms, 1);
    estimate.observe(67000ms, 11);
    QCOMPARE(estimate.left(575), std::optional(564s));
  }

  // A real run on two busy processors, read as the progress window reads it: from a tenth of the
  // run on, the estimate stays within a quarter of the time really left.
  void timeLeftOfARecordedRunOnTwoProcessors() {
    const ProgressRecord record =
        progressRecordFrom(QStringLiteral(UI_TEST_DATA "/progress/encryption_2cpus.txt"));
    QVERIFY(record.readings.size() > 100);
    QVERIFY(record.total > 0);
    QVERIFY(worstTimeLeftError(record, 0.1) <= 0.25);
  }

  // A pause of a few seconds in steady work moves the estimate by little, during it and after.
  void timeLeftBarelyMovesForAShortPause() {
    const ProgressRecord record = steadyWithPause(120'000, 1000, 40s, 4s);
    QVERIFY(worstTimeLeftError(record, 0.1) <= 0.25);
  }

  // A pace that changes for good is followed: twice as slow from a third of the run on, the
  // estimate is within a quarter of the truth from half the run on, where the average pace of the
  // whole run so far would still be a third off.
  void timeLeftFollowsAPaceThatChanges() {
    ProgressRecord record;
    record.total = 300'000;
    std::chrono::milliseconds now{0};
    uint64_t done = 0;
    while (done < record.total) {
      now += 100ms;
      done = std::min<uint64_t>(record.total, done + (done < record.total / 3 ? 100 : 50));
      record.readings.push_back({now, done});
    }
    record.end = now;
    QVERIFY(worstTimeLeftError(record, 0.5) <= 0.25);
  }

  void timeLeftAtTheRateSeen() {
    TimeLeftEstimate estimate;
    estimate.observe(1000ms, 10);
    estimate.observe(1100ms, 20);
    estimate.observe(2100ms, 120);
    // 100 bytes a second; 880 to go, rounded up to whole seconds.
    QCOMPARE(estimate.left(1000), std::optional(9s));
    // Nothing left, or past the end: no estimate.
    QCOMPARE(estimate.left(120), std::nullopt);
    QCOMPARE(estimate.left(100), std::nullopt);
  }
};

QTEST_APPLESS_MAIN(ProgressFiguresTest)
#include "test_progress_figures.moc"
