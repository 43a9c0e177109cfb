#include "support/progress_moment.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QProgressBar>

#include "longwork/progress_window.h"

AtProgress::AtProgress(ProgressMoment moment, std::function<void()> during, int beforeThousandths)
    : moment_(moment), during_(std::move(during)), beforeThousandths_(beforeThousandths) {
  qApp->installEventFilter(this);
}

AtProgress::~AtProgress() {
  qApp->removeEventFilter(this);
}

bool AtProgress::eventFilter(QObject* receiver, QEvent* event) {
  auto* progress = qobject_cast<ProgressWindow*>(receiver);
  if (event->type() != QEvent::Show || progress == nullptr || watching_) return false;
  watching_ = true;
  if (moment_ == ProgressMoment::shown) {
    act();
    return false;
  }
  // The window puts the figures on its bar from its first refresh, which follows this event.
  connect(progress->findChild<QProgressBar*>(), &QProgressBar::valueChanged, this,
          [this](int thousandths) {
            if (acted || thousandthsSeen >= beforeThousandths_ || thousandths <= 0) return;
            thousandthsSeen = thousandths;
            if (thousandths < beforeThousandths_) act();
          });
  return false;
}

void AtProgress::act() {
  acted = true;
  QMetaObject::invokeMethod(this, during_, Qt::QueuedConnection);
}
