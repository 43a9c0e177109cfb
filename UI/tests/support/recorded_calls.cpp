#include "support/recorded_calls.h"

#include "recording_engine.h"

QStringList recordedCalls() {
  QStringList calls;
  for (int i = 0; i < recording_call_count(); ++i) calls << QString::fromUtf8(recording_call(i));
  return calls;
}
