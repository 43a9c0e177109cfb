#pragma once
// Text that the system's 8-bit encoding, in which paths reach the engine, cannot hold.

#include <QString>

// UTF-8 holds every character, so there a lone surrogate, which is none; on Windows a runic
// letter, which no ANSI code page has.
inline QString lackingInTheSystemEncoding() {
#ifdef Q_OS_WIN
  return QStringLiteral("\u16a0");
#else
  return QString(QChar(0xD800));
#endif
}
