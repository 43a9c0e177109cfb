/*
 * Watches a container and its children through one event filter and, after events that change
 * stacking, place or visibility, checks the container's buttons again from scratch. heldBack_
 * records which buttons are without their shortcut, so setCovered acts only when a button's state
 * changes, however often update() runs.
 */
#include "keyboard/covered_mnemonics.h"

#include <QAbstractButton>
#include <QEvent>
#include <QWidget>

namespace {

bool changesCover(QEvent::Type type) {
  switch (type) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ZOrderChange:
      return true;
    default:
      return false;
  }
}

// Child windows such as dialogs are left out: their geometry is in screen coordinates, not the
// container's.
QWidget* childWidget(QObject* child) {
  auto* widget = qobject_cast<QWidget*>(child);
  return widget != nullptr && !widget->isWindow() ? widget : nullptr;
}

}  // namespace

CoveredButtonMnemonics::CoveredButtonMnemonics(QWidget& container)
    : QObject(&container), container_(container) {
  container_.installEventFilter(this);
  for (QObject* child : container_.children())
    if (QWidget* widget = childWidget(child)) widget->installEventFilter(this);
  update();
}

bool CoveredButtonMnemonics::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &container_) {
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (event->type() == QEvent::ChildAdded) {
        // A child can arrive from its base constructor, when qobject_cast does not yet see a
        // button; its later show, move or resize runs update() again.
        if (child->isWidgetType()) child->installEventFilter(this);
      } else {
        // The child may be half destroyed: only its address is used.
        heldBack_.remove(child);
      }
      update();
    }
  } else if (changesCover(event->type())) {
    update();
  }
  return false;
}

void CoveredButtonMnemonics::update() {
  // Children are kept in stacking order, from the bottom.
  const QObjectList& children = container_.children();
  for (qsizetype i = 0; i < children.size(); ++i) {
    auto* button = qobject_cast<QAbstractButton*>(childWidget(children[i]));
    if (button == nullptr) continue;
    bool covered = false;
    if (!button->isHidden()) {
      for (qsizetype above = i + 1; above < children.size() && !covered; ++above) {
        const QWidget* sibling = childWidget(children[above]);
        // One sibling must contain the whole button: 100x30 at 0,0 covers 80x20 at 10,5, but two
        // siblings covering half each do not count.
        covered = sibling != nullptr && !sibling->isHidden() &&
                  sibling->geometry().contains(button->geometry());
      }
    }
    setCovered(button, covered);
  }
}

void CoveredButtonMnemonics::setCovered(QAbstractButton* button, bool covered) {
  const auto held = heldBack_.find(button);
  // A button already held is skipped, or its emptied shortcut would replace the saved one.
  if (covered && held == heldBack_.end()) {
    heldBack_.insert(button, button->shortcut());
    button->setShortcut(QKeySequence());
  } else if (!covered && held != heldBack_.end()) {
    // Copied first, as erase invalidates the iterator.
    const QKeySequence shortcut = *held;
    heldBack_.erase(held);
    button->setShortcut(shortcut);
  }
}
