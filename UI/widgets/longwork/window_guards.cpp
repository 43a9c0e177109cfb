#include "longwork/window_guards.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

BusyCursor::BusyCursor() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
  QApplication::restoreOverrideCursor();
}

void BusyCursor::allowClicks() {
  QApplication::changeOverrideCursor(Qt::BusyCursor);
}

UserInputHold::UserInputHold() {
  qApp->installEventFilter(this);
}

UserInputHold::~UserInputHold() {
  qApp->removeEventFilter(this);
}

namespace {

bool isUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool UserInputHold::eventFilter(QObject* receiver, QEvent* event) {
  if (!isUserInput(event->type())) return false;
  // Events to the platform's windows are passed on: they reach the widgets, which are judged here.
  if (receiver->isWindowType()) return false;
  // A shortcut object takes its events for the widget it belongs to (Escape of the progress
  // window, for one).
  QObject* owner = receiver;
  while (owner != nullptr && !owner->isWidgetType()) owner = owner->parent();
  auto* widget = static_cast<QWidget*>(owner);
  const bool letThrough = widget != nullptr && letThrough_ != nullptr &&
                          (widget == letThrough_.data() || letThrough_->isAncestorOf(widget));
  return !letThrough;
}

CloseDeferral::CloseDeferral(QWidget& window, std::function<void()> onClose)
    : window_(window), onClose_(std::move(onClose)) {
  window_.installEventFilter(this);
}

CloseDeferral::~CloseDeferral() {
  window_.removeEventFilter(this);
}

void CloseDeferral::release() {
  watching_ = false;
}

bool CloseDeferral::eventFilter(QObject* watched, QEvent* event) {
  if (!watching_ || watched != &window_ || event->type() != QEvent::Close) return false;
  // The work still uses what the window owns: the window stays until the work has stopped.
  event->ignore();
  closeAsked_ = true;
  onClose_();
  return true;
}
