#pragma once
// How a flow run from the command line ended, read from the boxes it showed.

#include <QString>

#include "session/answered_dialogs.h"

// Returns when the flow's last box says `successText`. Otherwise raises RuntimeFailure with the
// box's text, then the cause the box shows under it, where it shows one; after a box for a
// failure the engine reported by its result ("Wrong file path"), with the engine's own words
// `engineCause` where the box has none, or `doing` where the engine gives none either. A flow
// that showed no box was stopped on request before it could say anything: RunCancelled.
void requireSuccess(const AnsweredDialogs& dialogs, const QString& successText,
                    const QString& engineCause, const QString& doing);
