#include "session/flow_outcome.h"

#include "failures/runtime_failure.h"
#include "wizards/run_progress.h"

namespace {

// The fixed texts of the boxes for an engine's failure result, which say nothing of the cause.
bool saysOnlyThatTheEngineFailed(const QString& text) {
  return text == u"Wrong file path" || text == u"Wrong output file path" ||
         text == u"Wrong choice of p/q/e or wrong filepath";
}

}  // namespace

void requireSuccess(const AnsweredDialogs& dialogs, const QString& successText,
                    const QString& engineCause, const QString& doing) {
  if (dialogs.boxes().isEmpty()) {
    throw RunCancelled(QStringLiteral("Stopped; nothing was written"));
  }
  const ShownBox& box = dialogs.boxes().last();
  if (box.text == successText) return;
  if (!saysOnlyThatTheEngineFailed(box.text)) {
    // The engine's words, which the window shows under the box's text, follow it on the line.
    if (box.informative.isEmpty()) throw RuntimeFailure(box.text);
    throw RuntimeFailure(box.text + QStringLiteral(": ") + box.informative);
  }
  // The box's cause is the engine's, taken on the thread of its call.
  const QString& cause = box.informative.isEmpty() ? engineCause : box.informative;
  throw RuntimeFailure(box.text + QStringLiteral(": ") + (cause.isEmpty() ? doing : cause));
}
