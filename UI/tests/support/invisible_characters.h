#pragma once
// Characters that show nothing but that a screen reader reads and Ctrl+C copies with a text.

#include <QString>

class QWidget;

// The first character of `text` that shows nothing and is no line break (a word joiner, a
// zero-width space, a soft hyphen, a byte order mark, a direction mark...) as "U+2060 at 12";
// "" for none.
QString invisibleCharacterOf(const QString& text);

// Every text that `window` and the elements inside it give assistive technology (names,
// descriptions, values) and show (titles, captions, labels, button and menu texts), as
// "what: text", that holds an invisible character, with the character.
QStringList textsWithInvisibleCharacters(QWidget& window);
