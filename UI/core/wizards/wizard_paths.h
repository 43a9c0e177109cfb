#pragma once
// Paths as the wizards hand them on: to the engine with "/" between folders, and to the file
// system through the program's drive table.

#include <QList>
#include <QString>
#include <filesystem>
#include <initializer_list>

#include "drives/drive_table.h"

// Every "\" replaced by "/".
QString enginePath(QString path);

// The native path of a path as chosen or typed: drive-letter paths mapped through `table`, any
// other path native with "\" read as "/", as the engine reads the engine form. The file a run
// creates, the file the engine is handed and the files the overlap check compares all follow it.
std::filesystem::path nativePath(const QString& path, const drives::DriveTable& table);
// The same, as a file name for Qt's file classes.
QString nativeFileName(const QString& path, const drives::DriveTable& table);

// Raises RuntimeFailure when `output` is empty: "" names no file that a run could create.
void refuseUnnamedOutput(const QString& output);

// Raises RuntimeFailure, "There is no drive q:", when `output` begins with a drive letter and a
// colon that `table` lacks and names no folder that exists otherwise (on a system without drive
// letters "q:" may be a folder of the working folder).
void refuseOutputOnMissingDrive(const QString& output, const drives::DriveTable& table);

// Raises RuntimeFailure, saying so, when one of `paths`, which a run hands to the engine, holds a
// character that the system's 8-bit encoding lacks: refused before the run makes any file, since
// the engine could not be told its name.
void refuseUnnamableForTheEngine(std::initializer_list<const QString*> paths);

// A file that a run reads, and the role it has in the run ("the file to encrypt").
struct RunInput {
  QString path;
  QString role;
};

// Raises RuntimeFailure when `output` names one of `inputs`: writing the output empties it
// before it is read. Files are compared by identity, so another spelling of the same path, a
// link to it included, counts. An output that does not exist yet names none of them.
void refuseOutputOverInputs(const QString& output, const QList<RunInput>& inputs,
                            const drives::DriveTable& table);
