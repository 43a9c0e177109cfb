#pragma once
// The artwork of the About and Help windows, compiled into the program. scripts/art/make_art.py
// draws it; the build only ships the files that the script wrote.

#include <QString>

// The About window's picture: 175 by 80 pixels, 24-bit colour.
inline const QString rsaPicturePath = QStringLiteral(":/info/images/rsa.bmp");
// The Help window's icon: 32 by 32 and 16 by 16 pixels, 16 colours.
inline const QString helpIconPath = QStringLiteral(":/info/images/help.ico");

// Makes the two paths above readable. The resources live in a static library, whose
// registration the linker would otherwise drop; safe to call any number of times.
void registerInfoImages();
