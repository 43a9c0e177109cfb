#pragma once
// The scale at which the About and Help windows show their design (design_layout.h). The design
// was drawn in twips for the classic dialog font, whose dialog base units are 6 by 13 pixels at
// 96 dots per inch. A larger system font scales the design by its own base units over those, as
// Windows scales a dialog, and further, in small steps, until the text box's whole text fits with
// no scroll bar. A font no larger than the classic one keeps the design's size. The window never
// grows past the screen: there, a text that still does not fit brings the box's scroll bar.

class DesignLayout;
class QPlainTextEdit;

// Sets the scale of `layout` for the text that `box` holds now, in the box's font.
void scaleDesignToText(DesignLayout& layout, const QPlainTextEdit& box);
