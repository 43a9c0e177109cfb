#pragma once
// Where an output went, said as the windows name folders, for a path typed without its folder.

#include <QString>

#include "drives/drive_table.h"

// The absolute native folder `nativeFolder` ("/home/ann", "C:/work") as the windows speak of
// it: under the drive of `table` whose root holds it most closely ("c:\home\ann", "d:\"), else
// native.
QString drivePathOf(const QString& nativeFolder, const drives::DriveTable& table);

// For an output typed as a relative path, which says nothing of its folder: where it was
// written ("The output file out.enc was written to the folder c:\work, the program's working
// folder."). "" for a path that names its folder, and for "".
QString relativeOutputNote(const QString& output, const drives::DriveTable& table);
