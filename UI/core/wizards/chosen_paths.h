#pragma once
// The wizards' choices so far, kept by the main window; only Reset clears them.

#include <QString>

struct ChosenPaths {
  QString encsrcfile;
  QString enckeyfile;
  QString encnfile;
  QString decsrcfile;
  QString deckeyfile;
  QString decnfile;
};
