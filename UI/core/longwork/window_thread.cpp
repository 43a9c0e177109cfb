#include "longwork/window_thread.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <exception>

void callOnThreadOf(QObject& object, const std::function<void()>& call) {
  if (QThread::currentThread() == object.thread()) {
    call();
    return;
  }
  std::exception_ptr failure;
  // Nothing may escape into the event loop that runs it: the failure is carried back.
  QMetaObject::invokeMethod(
      &object,
      [&] {
        try {
          call();
        } catch (...) {
          failure = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (failure) std::rethrow_exception(failure);
}
