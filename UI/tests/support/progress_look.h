#pragma once
// What the progress window of long work showed when a test looked at it, and a click of its
// Cancel.

#include <QString>
#include <QStringList>

class QWidget;

struct ProgressSeen {
  bool shown = false;
  QString title;
  QString what;       // "Encrypting notes.txt"
  QString figures;    // "1.9 MB of 20.0 MB read"; the times where the work has none
  QStringList lines;  // every line of its label, "what" and "figures" first
};

// Looks at the progress window of `window`; with none, nothing was shown.
ProgressSeen lookAtProgress(const QWidget& window);

// Looks at it, then clicks its Cancel.
ProgressSeen lookAndCancel(const QWidget& window);
