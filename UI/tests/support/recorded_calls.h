#pragma once
// The recording engine's calls as text, for comparisons in tests.

#include <QStringList>

// Every call since the last recording_reset, in order, each as "name(arg|arg|...)".
QStringList recordedCalls();
