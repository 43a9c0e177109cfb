#pragma once
// The texts of the About and Help windows, built afresh each time a window opens. Lines are
// joined by CR LF, with no line break after the last.

#include <QString>

QString aboutDetailsText();
QString helpText();
