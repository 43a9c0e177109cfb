#pragma once
// What the About and Help windows have in common: their "&Ok" button, their text box on the
// system's menu colour, and the afresh state in which each showing starts.

#include <QRect>
#include <QSize>

class QDialog;
class QPlainTextEdit;
class QPushButton;
class QString;

// "&Ok" at `geometry`; the window connects it to its cmdok_Click. The window puts it first in
// its tab order and gives it the focus at each showing, so that Enter and the space bar press it
// at once; its access key, Alt+O, presses it at any time.
QPushButton* makeOkButton(QDialog* window, const QRect& geometry);

// A multi-line text box whose lines wrap at its width, on the menu colour, with no scroll bar
// while its text fits (see info_text_font.h).
// Tab moves on to the next control, as in every other box of the program.
QPlainTextEdit* makeInfoTextBox(QDialog* window, const QString& name, const QRect& geometry,
                                bool readOnly);

// The state of a window that has just been loaded: not minimised or maximised, at its design
// size, the focus on `cmdok` and the text box holding `text` from its first line, in the largest
// font at which it fits.
void loadWindowAfresh(QDialog* window, const QSize& clientSize, QPushButton* cmdok,
                      QPlainTextEdit* textBox, const QString& text);
