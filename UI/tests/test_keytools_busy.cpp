// The engine call that a key tool waits for: the window keeps painting under a busy cursor and
// cannot be closed while the call runs, and a failure of the call reaches the command's trap.

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "failures/runtime_failure.h"
#include "keytools/busy_engine_call.h"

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

bool busyCursorShown() {
  const QCursor* cursor = QApplication::overrideCursor();
  return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

}  // namespace

class BusyEngineCallTest : public QObject {
  Q_OBJECT

 private slots:
  void windowPaintsUnderBusyCursorAndStaysOpenDuringTheCall();
  void failureOfTheCallIsRaisedToTheCaller();
};

void BusyEngineCallTest::windowPaintsUnderBusyCursorAndStaysOpenDuringTheCall() {
  QWidget window;
  window.resize(320, 200);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  // The call holds until the window has painted while it runs; if the window cannot paint
  // meanwhile, the call gives up after a while and answers -1.
  QSemaphore painted;
  PaintWatcher watcher;
  window.installEventFilter(&watcher);
  bool busyDuringCall = false;
  bool closedDuringCall = true;
  QTimer::singleShot(0, &window, [&] {
    busyDuringCall = busyCursorShown();
    closedDuringCall = window.close() || !window.isVisible();
    watcher.onPaint = [&] { painted.release(); };
    window.update();
  });
  QThread* callThread = nullptr;
  const int16_t result = callEngineWhileBusy(window, [&] {
    callThread = QThread::currentThread();
    return painted.tryAcquire(1, 5000) ? int16_t{7} : int16_t{-1};
  });
  watcher.onPaint = nullptr;

  QVERIFY(!closedDuringCall);
  QVERIFY(busyDuringCall);
  QCOMPARE(result, int16_t{7});
  QVERIFY(callThread != QThread::currentThread());
  QVERIFY(!busyCursorShown());
  QCOMPARE(QApplication::overrideCursor(), nullptr);
  QVERIFY(window.close());
}

void BusyEngineCallTest::failureOfTheCallIsRaisedToTheCaller() {
  QWidget window;
  window.show();
  bool raised = false;
  try {
    callEngineWhileBusy(window, []() -> int16_t {
      throw RuntimeFailure(QStringLiteral("The engine library is gone"));
    });
  } catch (const RuntimeFailure& failure) {
    raised = true;
    QCOMPARE(failure.description(), QStringLiteral("The engine library is gone"));
  }
  QVERIFY(raised);
  QCOMPARE(QApplication::overrideCursor(), nullptr);
  QVERIFY(window.close());
}

QTEST_MAIN(BusyEngineCallTest)
#include "test_keytools_busy.moc"
