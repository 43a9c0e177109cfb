#pragma once
// The program's icon, which every window without an icon of its own shows (About among them).

#include <QIcon>
#include <QString>

// The icon called `themeName` in the icon theme the program is installed into, so that the
// desktop shows the same icon as for its menu entry; where the theme has none (a program run
// from its build folder, a desktop without the theme), the same artwork compiled into the
// program, at the sizes the package installs.
QIcon programIcon(const QString& themeName);

// The compiled-in icon alone.
QIcon builtInProgramIcon();
