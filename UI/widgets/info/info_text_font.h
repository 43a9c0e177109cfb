#pragma once
// The font of the About and Help text boxes. The boxes are laid out for a smaller and narrower
// dialog font than most systems use today, so each box takes the largest size, no larger than the
// normal one, at which its whole text fits without a scroll bar: in the dialog's own face, or else
// in a sans serif made to the metrics of the classic dialog font where it is installed.

class QFont;
class QPlainTextEdit;

// Gives `box` that font for the text it holds now. Below a floor (8 points, or two thirds of a
// larger normal size) the text would be too small to read: a larger system font that does not fit
// even at the floor keeps the floor, and the box's scroll bar shows.
void fitTextToBox(QPlainTextEdit& box, const QFont& normal);
