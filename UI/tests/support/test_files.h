#pragma once
// Writing and reading the files that the tests give the program and get back from it.

#include <QByteArray>
#include <QString>
#include <QStringList>

// Creates or empties the file at `path` and writes `bytes` to it; fails the running test when the
// file cannot be written.
void writeFile(const QString& path, const QByteArray& bytes);

// Appends `bytes` to the file at `path`, as another program would; fails the running test when it
// cannot.
void appendTo(const QString& path, const QByteArray& bytes);

// The whole content of the file at `path`, or "<missing>" when it cannot be read.
QByteArray readFile(const QString& path);

// The files and folders at or under `folder` that this process holds a descriptor on, by path.
QStringList descriptorsUnder(const QString& folder);
