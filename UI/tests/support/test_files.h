#pragma once
// Writing and reading the files that the tests give the program and get back from it.

#include <QByteArray>
#include <QString>

// Creates or empties the file at `path` and writes `bytes` to it; fails the running test when the
// file cannot be written.
void writeFile(const QString& path, const QByteArray& bytes);

// The whole content of the file at `path`, or "<missing>" when it cannot be read.
QByteArray readFile(const QString& path);
