// The key tools as long work. Generate prime: the progress window with the candidates tested,
// Cancel and a close of the window that end the search quietly with no prime file, first with
// the recording engine as a search far longer than any test may last (so that its end at all
// shows that it stopped) and then with the real engine at sizes that take seconds.
// Calculate n and Find d from e: a busy bar and a greyed Cancel, then their outcome box.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "engine/engine_binding.h"
#include "longwork/long_work.h"
#include "longwork/progress_window.h"
#include "recording_engine.h"
#include "support/independent_prime_check.h"
#include "support/progress_look.h"
#include "support/progress_moment.h"
#include "support/recorded_calls.h"
#include "support/test_drives.h"
#include "support/test_files.h"
#include "support/window_fixture.h"
#include "support/wizard_state.h"

using namespace std::chrono_literals;

namespace {

const QString primeDone = QStringLiteral(
    "Prime number successfully generated and stored | Prime generated | information");

// Reports of a search of the recording engine that would last far longer than any test may (17
// minutes at one every 50 ms): a test that sees it end has seen it stop when asked.
constexpr int endlessReports = 20000;

const QString primeSearchCancelled = QStringLiteral(
    "Prime search cancelled by the user; no prime file was written | Generate prime | "
    "information");

}  // namespace

class KeyToolsProgressTest : public WindowFixture {
  Q_OBJECT

 private slots:
  // The progress window at a fifth of its second, so that the tests need not wait for it.
  void initTestCase() { setProgressWindowDelay(200ms); }
  void init() {
    recording_reset();
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
  }
  void cleanup() {
    closeWindow();
    engine.reset();
  }

  void cancelledSearchStopsAndSaysSo();
  void searchThatOutlastsTheSecondGivesItsBox();
  void closingTheWindowStopsTheSearchAndCloses();
  void slowCalculationShowsABusyBarAndItsBoxAfterwards_data();
  void slowCalculationShowsABusyBarAndItsBoxAfterwards();
  void realSearchOfAFewSecondsWritesItsPrime();
  void realSearchCancelledWritesNothing();

 private:
  void openOn(const char* library, const char* folderOfLibrary) {
    engine = std::make_unique<EngineBinding>(QString::fromLatin1(library),
                                             QString::fromLatin1(folderOfLibrary));
    openWindow(*engine, driveCOnly());
  }

  // File > "Generate prime" for `bits` bits into prime.txt.
  void generatePrime(int bits) {
    dialogs_->answer(QString::number(bits));
    dialogs_->answer(driveC(primeFile()));
    ui().mnufilegenerateprime->trigger();
  }

  QString primeFile() const { return folder->filePath(QStringLiteral("prime.txt")); }

  std::unique_ptr<QTemporaryDir> folder;
  std::unique_ptr<EngineBinding> engine;
};

void KeyToolsProgressTest::cancelledSearchStopsAndSaysSo() {
  openOn("recordingengine", RECORDING_ENGINE_DIR);
  recording_prime_progress(endlessReports, 50);
  const QStringList before = wizardState(*window_);
  ProgressSeen seen;
  AtProgress look(ProgressMoment::firstFigures, [&] { seen = lookAndCancel(*window_); });
  generatePrime(64);

  QVERIFY(look.acted);
  QVERIFY(seen.shown);
  QCOMPARE(seen.title, QStringLiteral("Generate prime"));
  QCOMPARE(seen.what, QStringLiteral("Generating a prime of 64 bits"));
  static const QRegularExpression figures(
      QStringLiteral("^([0-9]+) of about %1 candidates tested$").arg(endlessReports));
  const auto match = figures.match(seen.figures);
  QVERIFY2(match.hasMatch() && match.captured(1).toInt() > 0, qPrintable(seen.figures));
  // The search ended, long before its end, with Cancel's box.
  QVERIFY(recording_prime_reports_made() < endlessReports);
  QCOMPARE(shownMessages(*dialogs_), QStringList{primeSearchCancelled});
  QCOMPARE(recordedCalls(), QStringList{"findprimeprogress(64|" + driveC(primeFile()) + ")"});
  QCOMPARE(wizardState(*window_), before);
  QCOMPARE(window_->findChild<ProgressWindow*>(), nullptr);
  QVERIFY(window_->isVisible());
}

void KeyToolsProgressTest::searchThatOutlastsTheSecondGivesItsBox() {
  openOn("recordingengine", RECORDING_ENGINE_DIR);
  recording_prime_progress(30, 50);
  bool shown = false;
  AtProgress look(ProgressMoment::shown, [&] {
    const ProgressWindow* progress = window_->findChild<ProgressWindow*>();
    shown = progress != nullptr && progress->isVisible();
  });
  generatePrime(512);

  QVERIFY(shown);
  QCOMPARE(recording_prime_reports_made(), 30);
  QCOMPARE(shownMessages(*dialogs_), QStringList{primeDone});
  QCOMPARE(window_->findChild<ProgressWindow*>(), nullptr);
}

void KeyToolsProgressTest::closingTheWindowStopsTheSearchAndCloses() {
  openOn("recordingengine", RECORDING_ENGINE_DIR);
  recording_prime_progress(endlessReports, 50);
  bool closedAtOnce = true;
  AtProgress close(ProgressMoment::firstFigures, [&] { closedAtOnce = window_->close(); });
  generatePrime(64);

  QVERIFY(close.acted);
  QVERIFY(!closedAtOnce);
  QVERIFY(recording_prime_reports_made() < endlessReports);
  QCOMPARE(shownMessages(*dialogs_), QStringList{});
  QVERIFY(!window_->isVisible());
}

void KeyToolsProgressTest::slowCalculationShowsABusyBarAndItsBoxAfterwards_data() {
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QStringList>("answers");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("what");
  QTest::addColumn<QString>("outcome");
  QTest::newRow("calculate n")
      << "calcn" << QStringList{"pq.txt", "n.txt"} << "Calculate n"
      << "Calculating n"
      << "n successfully calculated and stored | n calculated | information";
  QTest::newRow("find d from e")
      << "calcdfrome" << QStringList{"e.txt", "pq.txt", "d.txt"} << "Find d from e"
      << "Calculating d from e"
      << "d successfully calculated and stored | d calculation complete | information";
}

void KeyToolsProgressTest::slowCalculationShowsABusyBarAndItsBoxAfterwards() {
  QFETCH(QString, entry);
  QFETCH(QStringList, answers);
  QFETCH(QString, title);
  QFETCH(QString, what);
  QFETCH(QString, outcome);
  openOn("recordingengine", RECORDING_ENGINE_DIR);
  // Long past the progress window's delay.
  recording_delay(entry.toLatin1().constData(), 2000);
  for (const QString& answer : answers) dialogs_->answer(answer);
  QString seenTitle, seenWhat;
  bool cancelEnabled = true;
  int barMaximum = -1;
  AtProgress look(ProgressMoment::shown, [&] {
    const ProgressSeen seen = lookAtProgress(*window_);
    if (!seen.shown) return;
    const ProgressWindow* progress = window_->findChild<ProgressWindow*>();
    seenTitle = seen.title;
    seenWhat = seen.what;
    cancelEnabled = progress->cancel->isEnabled();
    barMaximum = progress->maximum();
  });
  (entry == u"calcn" ? ui().mnufilecalculaten : ui().mnufilefinddfrome)->trigger();

  QCOMPARE(seenTitle, title);
  QCOMPARE(seenWhat, what);
  QVERIFY(!cancelEnabled);
  QCOMPARE(barMaximum, 0);
  QCOMPARE(shownMessages(*dialogs_), QStringList{outcome});
  QCOMPARE(window_->findChild<ProgressWindow*>(), nullptr);
}

void KeyToolsProgressTest::realSearchOfAFewSecondsWritesItsPrime() {
  openOn("encryptdecrypt", REAL_ENGINE_DIR);
  QVERIFY(engine->provides("findprimeprogress"));
  generatePrime(8192);

  QCOMPARE(shownMessages(*dialogs_), QStringList{primeDone});
  const IndependentCheck check = checkWithLibcrypto(readFile(primeFile()).trimmed());
  QVERIFY(check.prime);
  QCOMPARE(check.bits, 8192);
}

void KeyToolsProgressTest::realSearchCancelledWritesNothing() {
  openOn("encryptdecrypt", REAL_ENGINE_DIR);
  QVERIFY(engine->provides("findprimeprogress"));
  // A search of many seconds on average, cancelled once the engine has reported candidates
  // tested. How long a search takes is a random draw: one that finds its prime before that is
  // drawn again.
  ProgressSeen seen;
  for (int attempt = 0; attempt < 5 && !seen.shown; ++attempt) {
    QFile::remove(primeFile());
    dialogs_->clear();
    AtProgress look(ProgressMoment::firstFigures, [&] { seen = lookAndCancel(*window_); });
    generatePrime(16384);
  }

  QVERIFY(seen.shown);
  QCOMPARE(seen.what, QStringLiteral("Generating a prime of 16384 bits"));
  QVERIFY2(seen.figures.contains(QStringLiteral("candidates tested")), qPrintable(seen.figures));
  // Cancel's box, not the found prime's: the search stopped on the request.
  QVERIFY(!QFile::exists(primeFile()));
  QCOMPARE(QDir(folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

QTEST_MAIN(KeyToolsProgressTest)
#include "test_keytools_progress.moc"
