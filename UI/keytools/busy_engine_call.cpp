#include "keytools/busy_engine_call.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QWidget>
#include <exception>
#include <memory>

namespace {

// The busy cursor, restored on every way out.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// Refuses to close the window while the call runs: the call still uses what the window owns.
class CloseRefusal : public QObject {
 public:
  explicit CloseRefusal(QWidget& window) : window_(window) { window_.installEventFilter(this); }
  ~CloseRefusal() override { window_.removeEventFilter(this); }
  CloseRefusal(const CloseRefusal&) = delete;
  CloseRefusal& operator=(const CloseRefusal&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Close) {
      event->ignore();
      return true;
    }
    return false;
  }

 private:
  QWidget& window_;
};

}  // namespace

int16_t callEngineWhileBusy(QWidget& window, const std::function<int16_t()>& call) {
  const BusyCursor cursor;
  const CloseRefusal refusal(window);

  int16_t result = 0;
  std::exception_ptr failure;
  const std::unique_ptr<QThread> worker(QThread::create([&] {
    try {
      result = call();
    } catch (...) {
      failure = std::current_exception();
    }
  }));
  QEventLoop waiting;
  QObject::connect(worker.get(), &QThread::finished, &waiting, &QEventLoop::quit);
  worker->start();
  // Paints and timers go on; clicks and keys wait until the call is over.
  waiting.exec(QEventLoop::ExcludeUserInputEvents);
  worker->wait();

  if (failure) std::rethrow_exception(failure);
  return result;
}
