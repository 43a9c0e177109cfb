#pragma once
// Ways another program changes a file while a run reads it, for the runs' tests to apply from
// inside a run.

#include <QMetaType>
#include <QString>
#include <functional>

#include "wizards/run_progress.h"

enum class FileChange {
  cutToHalf,  // truncated to half its size
  emptied,    // truncated to nothing
  grown,      // its own bytes appended to it once more
  replaced,   // a copy with the same bytes renamed over it: only the identity differs
  removed,    // unlinked: the run reads on from its descriptor
  savedOver,  // emptied and written again with other bytes of the same size, as an editor saves
  touched     // given another modification time, its bytes as they were
};

Q_DECLARE_METATYPE(FileChange)

// One test row for each change, named after it, in the column "change".
void addFileChangeRows();

// What a run that read the file whole says of `change` after "changed while it was being read: ",
// where the change alone decides it; "" where it depends on the sizes.
QString describedChange(FileChange change);

// An observer with no pacing that applies `change` to the file at the native `path` once, at the
// run's `step`th step (just before its engine call of that number, counted from 1); fails the
// running test when it cannot.
RunProgress changingAtStep(int step, const QString& path, FileChange change);

// An observer with no pacing that runs `act` once, at the run's `step`th step.
RunProgress actingAtStep(int step, std::function<void()> act);
