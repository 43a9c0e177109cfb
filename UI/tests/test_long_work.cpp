// Long work of the window with slow stand-ins (work that sleeps in small steps): the window keeps
// painting under the busy cursor, input to it is dropped, the progress window appears only after
// the first second and shows the figures, Cancel and a close of the window stop the work, and a
// failure of the work reaches the caller's trap.

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "failures/runtime_failure.h"
#include "longwork/long_work.h"
#include "longwork/progress_window.h"

using namespace std::chrono_literals;

namespace {

// Runs `onPaint` at every paint of the watched widget.
class PaintWatcher : public QObject {
 public:
  std::function<void()> onPaint;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && onPaint) onPaint();
    return false;
  }
};

Qt::CursorShape overrideCursorShape() {
  const QCursor* cursor = QApplication::overrideCursor();
  return cursor == nullptr ? Qt::ArrowCursor : cursor->shape();
}

// Work that runs until `limit` or until Cancel, sleeping in steps of 10 ms; reports `total`
// bytes spread over `limit`. Tells whether it saw the request to stop.
struct SlowWork {
  std::chrono::milliseconds limit;
  uint64_t total = 1000;
  bool polls = true;
  std::atomic<bool> sawCancel{false};

  void operator()(ProgressSink& sink) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      const auto spent = std::chrono::steady_clock::now() - start;
      if (spent >= limit) return;
      if (polls && sink.cancelRequested()) {
        sawCancel = true;
        return;
      }
      sink.reportBytes(
          total * static_cast<uint64_t>(spent / 1ms) / static_cast<uint64_t>(limit / 1ms), total);
      std::this_thread::sleep_for(10ms);
    }
  }
};

const LongWork encrypting{QStringLiteral("Encryption"), QStringLiteral("Encrypting notes.txt"),
                          ProgressShown::bytes, Stopping::cancellable};

// The progress window of `window` once it shows; the window exists, hidden, from the start of
// the work.
ProgressWindow* progressWindowOf(QWidget& window) {
  ProgressWindow* progress = window.findChild<ProgressWindow*>();
  return progress != nullptr && progress->isVisible() ? progress : nullptr;
}

// The lines of its label: what is being done, then the figures and the times.
QStringList labelLines(const ProgressWindow& progress) {
  return progress.labelText().split(u'\n');
}

// The delay of the progress window in these tests: short, so that they need not wait a second.
constexpr std::chrono::milliseconds shortDelay{300};

// Runs `check` on the window's thread `after` the run began, while the run waits.
void at(std::chrono::milliseconds after, QWidget& window, std::function<void()> check) {
  QTimer::singleShot(after, &window, std::move(check));
}

}  // namespace

class LongWorkTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { setProgressWindowDelay(shortDelay); }
  void init() {
    window = std::make_unique<QWidget>();
    window->resize(320, 200);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }
  void cleanup() { window.reset(); }

  void windowPaintsUnderBusyCursorWhileTheWorkRuns();
  void failureOfTheWorkReachesTheTrap();
  void progressWindowAppearsAfterTheFirstSecondWithTheFigures();
  void workThatEndsWithinTheSecondShowsNothing();
  void candidatesAreShownWithTheExpectedNumberAndTheTimeLeft();
  void everyWayOfCancellingStopsTheWorkWithinASecond_data();
  void everyWayOfCancellingStopsTheWorkWithinASecond();
  void workThatCannotStopShowsAGreyedCancelThatAsksNothing();
  void closingTheWindowAsksToCancelAndClosesAfterTheWork();
  void inputToTheWindowIsDroppedWhileTheWorkRuns();

 private:
  std::unique_ptr<QWidget> window;
};

void LongWorkTest::windowPaintsUnderBusyCursorWhileTheWorkRuns() {
  // The work holds until the window has painted while it runs; if the window cannot paint
  // meanwhile, the work gives up after a while and answers -1.
  QSemaphore painted;
  PaintWatcher watcher;
  window->installEventFilter(&watcher);
  Qt::CursorShape cursorDuringWork = Qt::ArrowCursor;
  at(0ms, *window, [&] {
    cursorDuringWork = overrideCursorShape();
    watcher.onPaint = [&] { painted.release(); };
    window->update();
  });
  QThread* workThread = nullptr;
  const int result = runLongWork(*window, encrypting, [&](ProgressSink&) {
    workThread = QThread::currentThread();
    return painted.tryAcquire(1, 5000) ? 7 : -1;
  });
  watcher.onPaint = nullptr;

  QCOMPARE(cursorDuringWork, Qt::WaitCursor);
  QCOMPARE(result, 7);
  QVERIFY(workThread != nullptr && workThread != QThread::currentThread());
  QCOMPARE(QApplication::overrideCursor(), nullptr);
  QVERIFY(window->isVisible());
}

void LongWorkTest::failureOfTheWorkReachesTheTrap() {
  // Once at once, and once after the progress window has appeared.
  for (const auto delay : {0ms, shortDelay + 500ms}) {
    std::optional<QString> description;
    try {
      runLongWork(*window, encrypting, [&](ProgressSink&) {
        std::this_thread::sleep_for(delay);
        throw RuntimeFailure(QStringLiteral("The file c:\\notes.txt could not be read"));
      });
    } catch (const RuntimeFailure& failure) {
      description = failure.description();
    }
    QCOMPARE(description,
             std::optional(QStringLiteral("The file c:\\notes.txt could not be read")));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(progressWindowOf(*window), nullptr);
  }
}

void LongWorkTest::progressWindowAppearsAfterTheFirstSecondWithTheFigures() {
  SlowWork work{4000ms, 20 * 1024 * 1024};
  // A timer never fires early: before the delay the window cannot show, however busy the machine.
  bool shownEarly = true;
  at(shortDelay / 3, *window, [&] { shownEarly = progressWindowOf(*window) != nullptr; });
  bool shownLater = false;
  Qt::WindowModality modality = Qt::NonModal;
  QString title, what, figures, times;
  int barValue = -1;
  Qt::CursorShape cursor = Qt::ArrowCursor;
  at(1200ms, *window, [&] {
    ProgressWindow* progress = progressWindowOf(*window);
    if (progress == nullptr) return;
    shownLater = progress->isVisible();
    modality = progress->windowModality();
    title = progress->windowTitle();
    const QStringList lines = labelLines(*progress);
    what = lines.value(0);
    figures = lines.value(1);
    times = lines.value(2);
    barValue = progress->value();
    cursor = overrideCursorShape();
  });

  runLongWork(*window, encrypting, work);

  QVERIFY(!shownEarly);
  QVERIFY(shownLater);
  // Not modal, so that the main window's close still reaches it (the input hold keeps the rest).
  QCOMPARE(modality, Qt::NonModal);
  QCOMPARE(title, QStringLiteral("Encryption"));
  QCOMPARE(what, QStringLiteral("Encrypting notes.txt"));
  // Some 1.2 s of 4 s, later on a busy machine: part of 20 MB, the bar part of the way.
  QVERIFY2(figures.endsWith(QStringLiteral(" MB of 20.0 MB read")), qPrintable(figures));
  QVERIFY2(barValue > 0 && barValue < 1000, qPrintable(QString::number(barValue)));
  static const QRegularExpression early(
      QStringLiteral("^Elapsed 0:0[1-3], about 0:[0-9]{2} left$"));
  QVERIFY2(early.match(times).hasMatch(), qPrintable(times));
  QCOMPARE(cursor, Qt::BusyCursor);
  QCOMPARE(progressWindowOf(*window), nullptr);
  QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void LongWorkTest::workThatEndsWithinTheSecondShowsNothing() {
  setProgressWindowDelay(1000ms);
  SlowWork work{300ms};
  runLongWork(*window, encrypting, work);
  setProgressWindowDelay(shortDelay);
  // The window's second would have passed by now: nothing may appear late either.
  QTest::qWait(1200);
  QCOMPARE(progressWindowOf(*window), nullptr);
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void LongWorkTest::candidatesAreShownWithTheExpectedNumberAndTheTimeLeft() {
  // 100 candidates expected, one tested every 50 ms after a slow start of 600 ms (the sieve). Once
  // the window shows 10 tested, the test reads it and cancels; a busy machine gets there later.
  QString figures, times, what;
  int barValue = -1;
  std::chrono::milliseconds readAt{0};
  QElapsedTimer sinceStart;
  QTimer poll;
  poll.setInterval(20);
  connect(&poll, &QTimer::timeout, window.get(), [&] {
    ProgressWindow* progress = progressWindowOf(*window);
    if (progress == nullptr || !progress->cancel->isEnabled()) return;
    static const QRegularExpression tenOrMore(QStringLiteral("^[1-9][0-9]+ of about"));
    if (!tenOrMore.match(labelLines(*progress).value(1)).hasMatch()) return;
    readAt = std::chrono::milliseconds(sinceStart.elapsed());
    figures = labelLines(*progress).value(1);
    times = labelLines(*progress).value(2);
    barValue = progress->value();
    progress->cancel->click();
    what = labelLines(*progress).value(0);
  });
  const LongWork search{QStringLiteral("Generate prime"),
                        QStringLiteral("Generating a prime of 32767 bits"),
                        ProgressShown::candidates, Stopping::cancellable};
  sinceStart.start();
  poll.start();
  runLongWork(*window, search, [](ProgressSink& sink) {
    sink.reportCandidates(0, 100);
    std::this_thread::sleep_for(600ms);
    for (uint64_t tested = 1; tested <= 100 && !sink.cancelRequested(); ++tested) {
      sink.reportCandidates(tested, 100);
      std::this_thread::sleep_for(50ms);
    }
  });

  QCOMPARE(what, QStringLiteral("Generating a prime of 32767 bits: cancelling"));
  static const QRegularExpression candidates(
      QStringLiteral("^([0-9]+) of about 100 candidates tested$"));
  const auto match = candidates.match(figures);
  QVERIFY2(match.hasMatch(), qPrintable(figures));
  // Sleeps never end early: by the reading, at most one candidate for every 50 ms after the
  // first 600 ms can have been tested, however busy the machine.
  const int tested = match.captured(1).toInt();
  QVERIFY2(tested >= 10 && tested <= (readAt - 600ms) / 50ms + 1,
           qPrintable(QStringLiteral("%1 at %2 ms").arg(figures).arg(readAt.count())));
  QCOMPARE(barValue, tested * 10);
  // Some of the 100 are left, so an estimate is shown.
  static const QRegularExpression estimate(
      QStringLiteral("^Elapsed [0-9]+:[0-9]{2}, about [0-9]+:[0-9]{2} left$"));
  QVERIFY2(estimate.match(times).hasMatch(), qPrintable(times));
}

void LongWorkTest::everyWayOfCancellingStopsTheWorkWithinASecond_data() {
  QTest::addColumn<std::function<void(ProgressWindow&)>>("cancel");
  QTest::newRow("Cancel clicked") << std::function<void(ProgressWindow&)>(
      [](ProgressWindow& progress) { QTest::mouseClick(progress.cancel, Qt::LeftButton); });
  QTest::newRow("Escape") << std::function<void(ProgressWindow&)>(
      [](ProgressWindow& progress) { QTest::keyClick(&progress, Qt::Key_Escape); });
  QTest::newRow("progress window's close box")
      << std::function<void(ProgressWindow&)>([](ProgressWindow& progress) { progress.close(); });
}

void LongWorkTest::everyWayOfCancellingStopsTheWorkWithinASecond() {
  QFETCH(std::function<void(ProgressWindow&)>, cancel);
  SlowWork work{30s};
  QElapsedTimer sinceCancel;
  at(shortDelay + 500ms, *window, [&] {
    if (ProgressWindow* progress = progressWindowOf(*window)) {
      QVERIFY(progress->cancel->isEnabled());
      sinceCancel.start();
      cancel(*progress);
    }
  });

  runLongWork(*window, encrypting, work);

  QVERIFY(sinceCancel.isValid());
  QVERIFY(work.sawCancel);
  // Within a second of the request, checked with a generous bound for a busy machine.
  QVERIFY2(sinceCancel.elapsed() < 5000, qPrintable(QString::number(sinceCancel.elapsed())));
  QCOMPARE(progressWindowOf(*window), nullptr);
  QCOMPARE(QApplication::overrideCursor(), nullptr);
  QVERIFY(window->isVisible());
}

void LongWorkTest::workThatCannotStopShowsAGreyedCancelThatAsksNothing() {
  bool cancelEnabled = true;
  int barMaximum = -1;
  QStringList lines;
  Qt::CursorShape cursor = Qt::ArrowCursor;
  at(1300ms, *window, [&] {
    if (ProgressWindow* progress = progressWindowOf(*window)) {
      cancelEnabled = progress->cancel->isEnabled();
      lines = labelLines(*progress);
      barMaximum = progress->maximum();
      cursor = overrideCursorShape();
      QTest::mouseClick(progress->cancel, Qt::LeftButton);
      QTest::keyClick(progress, Qt::Key_Escape);
    }
  });
  bool askedToStop = false;
  const LongWork call{QStringLiteral("Calculate n"), QStringLiteral("Calculating n"),
                      ProgressShown::busyOnly, Stopping::notCancellable};
  runLongWork(*window, call, [&](ProgressSink& sink) {
    std::this_thread::sleep_for(1800ms);
    askedToStop = sink.cancelRequested();
  });

  QVERIFY(!cancelEnabled);
  // What is done, the time, and why Cancel is greyed; no figures.
  QCOMPARE(lines, (QStringList{QStringLiteral("Calculating n"), QStringLiteral("Elapsed 0:01"),
                               QStringLiteral("This step cannot be stopped part way.")}));
  QCOMPARE(barMaximum, 0);
  QCOMPARE(cursor, Qt::WaitCursor);
  QVERIFY(!askedToStop);
}

void LongWorkTest::closingTheWindowAsksToCancelAndClosesAfterTheWork() {
  SlowWork work{30s};
  bool closedAtOnce = true;
  bool visibleAfterClose = false;
  at(200ms, *window, [&] {
    closedAtOnce = window->close();
    visibleAfterClose = window->isVisible();
  });
  bool visibleWhenWorkEnded = false;
  runLongWork(*window, encrypting, [&](ProgressSink& sink) {
    work(sink);
    visibleWhenWorkEnded = window->isVisible();
  });

  QVERIFY(!closedAtOnce);
  QVERIFY(visibleAfterClose);
  QVERIFY(work.sawCancel);
  QVERIFY(visibleWhenWorkEnded);
  QVERIFY(!window->isVisible());
  // Once the work is over, a close is a close again.
  window->show();
  QVERIFY(window->close());
}

void LongWorkTest::inputToTheWindowIsDroppedWhileTheWorkRuns() {
  auto* button = new QPushButton(QStringLiteral("&Go"), window.get());
  int clicks = 0;
  connect(button, &QPushButton::clicked, [&] { ++clicks; });
  auto* action = new QAction(window.get());
  action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  window->addAction(action);
  int triggers = 0;
  connect(action, &QAction::triggered, [&] { ++triggers; });
  button->show();
  button->setFocus();
  QVERIFY(QTest::qWaitForWindowActive(window.get()));

  // Before the progress window, and again while it is shown.
  for (const auto when : {200ms, 1500ms}) {
    at(when, *window, [&] {
      QTest::mouseClick(button, Qt::LeftButton);
      QTest::keyClick(button, Qt::Key_Space);
      QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
      QTest::keyClick(window.get(), Qt::Key_G, Qt::AltModifier);
    });
  }
  SlowWork work{2000ms};
  runLongWork(*window, encrypting, work);
  QTest::qWait(100);

  // Dropped, not held for later.
  QCOMPARE(clicks, 0);
  QCOMPARE(triggers, 0);
  // The same input counts once the work is over: the window has the focus back.
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
  QCOMPARE(clicks, 1);
  QCOMPARE(triggers, 1);
}

QTEST_MAIN(LongWorkTest)
#include "test_long_work.moc"
