// Long work of the window with slow stand-ins (work that sleeps in small steps): the window keeps
// painting under the busy cursor, input to it is dropped, the progress window appears only after
// the first second and shows the figures, Cancel and a close of the window stop the work, and a
// failure of the work reaches the caller's trap. The tests act on the run's own events: its
// progress window shown, the figures it shows, the first pass of the loop in which it waits.

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTest>
#include <QThread>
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

// Runs `check` on the window's thread at the first pass of the loop in which the run that starts
// next waits for its work.
void onceTheRunWaits(QWidget& window, std::function<void()> check) {
  QMetaObject::invokeMethod(&window, std::move(check), Qt::QueuedConnection);
}

// Work long enough that the test's time limit ends it first: work of that length that ends within
// the test ended because it was asked to stop.
constexpr std::chrono::milliseconds longerThanAnyTest = 1h;

// Watches the progress windows of the runs while it lives: runs `onShown` once one has shown, and
// `onFigures` at each new position of its bar (the figures the work reported, in thousandths),
// out of the window's own show and refresh.
class ProgressWindowWatcher : public QObject {
 public:
  std::function<void(ProgressWindow&)> onShown;
  std::function<void(ProgressWindow&, int thousandths)> onFigures;
  int shownCount = 0;

  ProgressWindowWatcher() { qApp->installEventFilter(this); }
  ~ProgressWindowWatcher() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    auto* progress = qobject_cast<ProgressWindow*>(receiver);
    if (event->type() != QEvent::Show || progress == nullptr) return false;
    ++shownCount;
    if (onShown) {
      QMetaObject::invokeMethod(
          progress, [this, progress] { onShown(*progress); }, Qt::QueuedConnection);
    }
    if (onFigures) {
      connect(progress->findChild<QProgressBar*>(), &QProgressBar::valueChanged, progress,
              [this, progress](int thousandths) {
                QMetaObject::invokeMethod(
                    progress, [this, progress, thousandths] { onFigures(*progress, thousandths); },
                    Qt::QueuedConnection);
              });
    }
    return false;
  }
};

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
  // meanwhile, the work never ends and the test's time limit fails it.
  QSemaphore painted;
  PaintWatcher watcher;
  window->installEventFilter(&watcher);
  Qt::CursorShape cursorDuringWork = Qt::ArrowCursor;
  onceTheRunWaits(*window, [&] {
    cursorDuringWork = overrideCursorShape();
    watcher.onPaint = [&] { painted.release(); };
    window->update();
  });
  QThread* workThread = nullptr;
  const int result = runLongWork(*window, encrypting, [&](ProgressSink&) {
    workThread = QThread::currentThread();
    painted.acquire();
    return 7;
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
  for (const bool afterTheProgressWindow : {false, true}) {
    QSemaphore progressShown;
    ProgressWindowWatcher watcher;
    watcher.onShown = [&](ProgressWindow&) { progressShown.release(); };
    std::optional<QString> description;
    try {
      runLongWork(*window, encrypting, [&](ProgressSink&) {
        if (afterTheProgressWindow) progressShown.acquire();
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
  // The elapsed time that the window shows as it appears tells that it waited for its delay. The
  // stock dialog's timer may fire a little early (a coarse timer, up to 5 %): a delay of 2 s shows
  // a second or more.
  setProgressWindowDelay(2000ms);
  SlowWork work{8000ms, 20 * 1024 * 1024};
  QString timesWhenShown;
  bool shownLater = false;
  Qt::WindowModality modality = Qt::NonModal;
  QString title, what, figures, times;
  int barValue = -1;
  Qt::CursorShape cursor = Qt::ArrowCursor;
  // Read at the first figures with an estimate, which takes readings of the pace after the
  // window shows, 2 s of the 8 s at the least.
  ProgressWindowWatcher watcher;
  watcher.onShown = [&](ProgressWindow& progress) {
    timesWhenShown = labelLines(progress).value(2);
  };
  watcher.onFigures = [&](ProgressWindow& progress, int thousandths) {
    if (shownLater || thousandths < 250 || !progress.isVisible() ||
        !labelLines(progress).value(2).endsWith(QStringLiteral(" left"))) {
      return;
    }
    shownLater = true;
    modality = progress.windowModality();
    title = progress.windowTitle();
    const QStringList lines = labelLines(progress);
    what = lines.value(0);
    figures = lines.value(1);
    times = lines.value(2);
    barValue = progress.value();
    cursor = overrideCursorShape();
  };

  runLongWork(*window, encrypting, work);
  setProgressWindowDelay(shortDelay);

  // Whole seconds, cut down: "0:01" is a second or more after the start.
  static const QRegularExpression afterTheSecond(QStringLiteral("^Elapsed 0:0[1-9]"));
  QVERIFY2(afterTheSecond.match(timesWhenShown).hasMatch(), qPrintable(timesWhenShown));
  QVERIFY(shownLater);
  // Not modal, so that the main window's close still reaches it (the input hold keeps the rest).
  QCOMPARE(modality, Qt::NonModal);
  QCOMPARE(title, QStringLiteral("Encryption"));
  QCOMPARE(what, QStringLiteral("Encrypting notes.txt"));
  // A quarter of 8 s or more, later on a busy machine: part of 20 MB, the bar part of the way.
  QVERIFY2(figures.endsWith(QStringLiteral(" MB of 20.0 MB read")), qPrintable(figures));
  QVERIFY2(barValue >= 250 && barValue < 1000, qPrintable(QString::number(barValue)));
  static const QRegularExpression early(
      QStringLiteral("^Elapsed 0:0[1-9], about 0:[0-9]{2} left$"));
  QVERIFY2(early.match(times).hasMatch(), qPrintable(times));
  QCOMPARE(cursor, Qt::BusyCursor);
  QCOMPARE(progressWindowOf(*window), nullptr);
  QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void LongWorkTest::workThatEndsWithinTheSecondShowsNothing() {
  // A delay that the work cannot outlast, however busy the machine.
  setProgressWindowDelay(longerThanAnyTest);
  ProgressWindowWatcher watcher;
  SlowWork work{300ms};
  runLongWork(*window, encrypting, work);
  setProgressWindowDelay(shortDelay);
  QCOMPARE(watcher.shownCount, 0);
  // The progress window ends with the run: nothing is left to appear late.
  QCOMPARE(window->findChild<ProgressWindow*>(), nullptr);
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void LongWorkTest::candidatesAreShownWithTheExpectedNumberAndTheTimeLeft() {
  // 100 candidates expected, one tested every 50 ms after a slow start of 600 ms (the sieve). Once
  // the window shows 10 tested, the test reads it and cancels; a busy machine gets there later.
  QString figures, times, what;
  int barValue = -1;
  std::atomic<uint64_t> reported{0};
  uint64_t reportedWhenRead = 0;
  ProgressWindowWatcher watcher;
  watcher.onFigures = [&](ProgressWindow& progress, int thousandths) {
    if (!what.isEmpty() || thousandths < 100 || !progress.cancel->isEnabled()) return;
    figures = labelLines(progress).value(1);
    times = labelLines(progress).value(2);
    barValue = progress.value();
    reportedWhenRead = reported;
    progress.cancel->click();
    what = labelLines(progress).value(0);
  };
  const LongWork search{QStringLiteral("Generate prime"),
                        QStringLiteral("Generating a prime of 32767 bits"),
                        ProgressShown::candidates, Stopping::cancellable};
  runLongWork(*window, search, [&](ProgressSink& sink) {
    sink.reportCandidates(0, 100);
    std::this_thread::sleep_for(600ms);
    for (uint64_t tested = 1; tested <= 100 && !sink.cancelRequested(); ++tested) {
      reported = tested;
      sink.reportCandidates(tested, 100);
      std::this_thread::sleep_for(50ms);
    }
  });

  QCOMPARE(what, QStringLiteral("Generating a prime of 32767 bits: cancelling"));
  static const QRegularExpression candidates(
      QStringLiteral("^([0-9]+) of about 100 candidates tested$"));
  const auto match = candidates.match(figures);
  QVERIFY2(match.hasMatch(), qPrintable(figures));
  // The window shows what the work reported, never more, and was read before the end.
  const auto tested = match.captured(1).toULongLong();
  QVERIFY2(tested >= 10 && tested <= reportedWhenRead && tested < 100,
           qPrintable(QStringLiteral("%1 with %2 reported").arg(figures).arg(reportedWhenRead)));
  QCOMPARE(static_cast<uint64_t>(barValue), tested * 10);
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
  SlowWork work{longerThanAnyTest};
  bool cancelled = false;
  ProgressWindowWatcher watcher;
  watcher.onShown = [&](ProgressWindow& progress) {
    QVERIFY(progress.cancel->isEnabled());
    cancelled = true;
    cancel(progress);
  };

  runLongWork(*window, encrypting, work);

  QVERIFY(cancelled);
  // The work could not have ended by itself within the test: it stopped at the request.
  QVERIFY(work.sawCancel);
  QCOMPARE(progressWindowOf(*window), nullptr);
  QCOMPARE(QApplication::overrideCursor(), nullptr);
  QVERIFY(window->isVisible());
}

void LongWorkTest::workThatCannotStopShowsAGreyedCancelThatAsksNothing() {
  bool cancelEnabled = true;
  int barMaximum = -1;
  QStringList lines;
  Qt::CursorShape cursor = Qt::ArrowCursor;
  // The work holds until the test has tried to cancel it from the progress window.
  QSemaphore triedToCancel;
  ProgressWindowWatcher watcher;
  watcher.onShown = [&](ProgressWindow& progress) {
    cancelEnabled = progress.cancel->isEnabled();
    lines = labelLines(progress);
    barMaximum = progress.maximum();
    cursor = overrideCursorShape();
    QTest::mouseClick(progress.cancel, Qt::LeftButton);
    QTest::keyClick(&progress, Qt::Key_Escape);
    triedToCancel.release();
  };
  bool askedToStop = false;
  const LongWork call{QStringLiteral("Calculate n"), QStringLiteral("Calculating n"),
                      ProgressShown::busyOnly, Stopping::notCancellable};
  runLongWork(*window, call, [&](ProgressSink& sink) {
    triedToCancel.acquire();
    askedToStop = sink.cancelRequested();
  });

  QVERIFY(!cancelEnabled);
  // What is done, the time (a busy machine shows it later), and why Cancel is greyed; no figures.
  QCOMPARE(lines.size(), 3);
  QCOMPARE(lines.value(0), QStringLiteral("Calculating n"));
  static const QRegularExpression elapsedOnly(QStringLiteral("^Elapsed 0:[0-9]{2}$"));
  QVERIFY2(elapsedOnly.match(lines.value(1)).hasMatch(), qPrintable(lines.value(1)));
  QCOMPARE(lines.value(2), QStringLiteral("This step cannot be stopped part way."));
  QCOMPARE(barMaximum, 0);
  QCOMPARE(cursor, Qt::WaitCursor);
  QVERIFY(!askedToStop);
}

void LongWorkTest::closingTheWindowAsksToCancelAndClosesAfterTheWork() {
  SlowWork work{longerThanAnyTest};
  bool closedAtOnce = true;
  bool visibleAfterClose = false;
  onceTheRunWaits(*window, [&] {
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

  // Before the progress window, and again once it is shown; then the work is let end.
  const auto tryInput = [&] {
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_G, Qt::AltModifier);
  };
  QSemaphore inputTried;
  onceTheRunWaits(*window, tryInput);
  ProgressWindowWatcher watcher;
  watcher.onShown = [&](ProgressWindow&) {
    tryInput();
    inputTried.release();
  };
  runLongWork(*window, encrypting, [&](ProgressSink&) { inputTried.acquire(); });
  // What the input queued, if anything, is handled now.
  QCoreApplication::processEvents();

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
