#pragma once
// What the About and Help windows have in common: their "&Ok" button, their text box on the
// system's menu colour, their layout in units of the font, and the afresh state in which each
// showing starts.

#include <QRect>

class DesignLayout;
class QDialog;
class QPlainTextEdit;
class QPushButton;
class QString;

// "&Ok" at `twips`; the window connects it to its cmdok_Click. The window puts it first in its
// tab order and gives it the focus at each showing, so that Enter and the space bar press it at
// once; its access key, Alt+O, presses it at any time.
QPushButton* makeOkButton(DesignLayout& layout, const QRect& twips);

// A multi-line text box at `twips` whose lines wrap at its width, in the window's font, on the
// menu colour, with no scroll bar while its text fits (see design_scale.h).
// Tab moves on to the next control, as in every other box of the program.
QPlainTextEdit* makeInfoTextBox(DesignLayout& layout, const QString& name, const QRect& twips,
                                bool readOnly);

// The state of a window that has just been loaded: not minimised or maximised, the focus on
// `cmdok` and the text box holding `text` from its first line, the design scaled to the font so
// that the text fits, and the window at the design's size.
void loadWindowAfresh(QDialog* window, DesignLayout& layout, QPushButton* cmdok,
                      QPlainTextEdit* textBox, const QString& text);
