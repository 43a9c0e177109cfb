#pragma once
// The keyboard of a window as Windows users know it: Alt with an access key goes to the button
// that is seen, never to one covered by another; Enter clicks the focused command button; and the
// focus mark shows from the start.

class QWidget;

// Applies the rules to `window` and the buttons it holds now; call once it has its elements.
void applyWindowsKeyboardRules(QWidget& window);
