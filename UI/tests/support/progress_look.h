#pragma once
// What the progress window of long work showed when a test looked at it, and a click of its
// Cancel.

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

class QWidget;

struct ProgressSeen {
  bool shown = false;
  QString title;
  QString what;               // "Encrypting notes.txt"
  QString figures;            // "1.9 MB of 20.0 MB read"; the times where the work has none
  QStringList lines;          // every line of its label, "what" and "figures" first
  QElapsedTimer sinceCancel;  // started when Cancel was clicked
};

// Looks at the progress window of `window`; with none, nothing was shown.
ProgressSeen lookAtProgress(const QWidget& window);

// Looks at it, then clicks its Cancel and starts `sinceCancel`.
ProgressSeen lookAndCancel(const QWidget& window);
