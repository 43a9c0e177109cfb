#include "support/progress_look.h"

#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "longwork/progress_window.h"

ProgressSeen lookAtProgress(const QWidget& window) {
  ProgressSeen seen;
  const ProgressWindow* progress = window.findChild<ProgressWindow*>();
  if (progress == nullptr) return seen;
  seen.shown = progress->isVisible();
  seen.title = progress->windowTitle();
  const QStringList lines = progress->labelText().split(u'\n');
  seen.what = lines.value(0);
  seen.figures = lines.value(1);
  seen.lines = lines;
  return seen;
}

ProgressSeen lookAndCancel(const QWidget& window) {
  ProgressSeen seen = lookAtProgress(window);
  const ProgressWindow* progress = window.findChild<ProgressWindow*>();
  if (progress != nullptr && progress->isVisible()) {
    QTest::mouseClick(progress->cancel, Qt::LeftButton);
  }
  return seen;
}
