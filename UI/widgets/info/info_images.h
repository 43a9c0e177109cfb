#pragma once
// The artwork of the About and Help windows, compiled into the program. scripts/art/make_art.py
// draws it; the build only ships the files that the script wrote.

#include <QIcon>
#include <QString>

// The About window's picture: 175 by 80 pixels, 24-bit colour.
inline const QString rsaPicturePath = QStringLiteral(":/info/images/rsa.bmp");
// The Help window's icon: 32 by 32 and 16 by 16 pixels, 16 colours. PNG, which Qt reads with
// no image plugin, so that every build shows it, on Windows too.
inline const QString helpIcon32Path = QStringLiteral(":/info/images/help-32.png");
inline const QString helpIcon16Path = QStringLiteral(":/info/images/help-16.png");

// The Help window's icon at both its sizes.
QIcon helpIcon();

// Makes the paths above readable. The resources live in a static library, whose
// registration the linker would otherwise drop; safe to call any number of times.
void registerInfoImages();
