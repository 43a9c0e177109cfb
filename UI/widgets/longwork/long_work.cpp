#include "longwork/long_work.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QWidget>
#include <memory>

#include "longwork/progress_window.h"
#include "longwork/window_guards.h"

namespace {

std::chrono::milliseconds delayBeforeProgressWindow{1000};

}  // namespace

std::chrono::milliseconds progressWindowDelay() {
  return delayBeforeProgressWindow;
}

void setProgressWindowDelay(std::chrono::milliseconds delay) {
  delayBeforeProgressWindow = delay;
}

void longwork_detail::run(QWidget& window, const LongWork& description,
                          const std::function<void(ProgressSink&)>& work) {
  QElapsedTimer started;
  started.start();
  ProgressSink sink;
  BusyCursor cursor;
  UserInputHold inputHold;
  CloseDeferral closeDeferral(window, [&sink] { sink.requestCancel(); });

  std::exception_ptr failure;
  const std::unique_ptr<QThread> worker(QThread::create([&] {
    try {
      work(sink);
    } catch (...) {
      failure = std::current_exception();
    }
  }));
  QEventLoop waiting;
  QObject::connect(worker.get(), &QThread::finished, &waiting, &QEventLoop::quit);

  worker->start();
  {
    ProgressWindow progressWindow(window, description, sink, started, [&] {
      if (description.stopping == Stopping::cancellable) cursor.allowClicks();
    });
    inputHold.letThrough(&progressWindow);
    // Paints, timers and the progress window's Cancel go on; input to the window is dropped.
    waiting.exec();
    worker->wait();
    if (progressWindow.isVisible()) {
      progressWindow.hide();
      // The window had given the focus to the progress window; the user goes on where they were.
      window.activateWindow();
    }
  }

  if (closeDeferral.closeAsked()) {
    closeDeferral.release();
    window.close();
  }
  if (failure) std::rethrow_exception(failure);
}
