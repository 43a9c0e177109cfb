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
  const QString& text = dialogs.boxes().last().text;
  if (text == successText) return;
  if (!saysOnlyThatTheEngineFailed(text)) throw RuntimeFailure(text);
  throw RuntimeFailure(text + QStringLiteral(": ") + (engineCause.isEmpty() ? doing : engineCause));
}
