#pragma once
// The wizards' window as the command line stands in for it: the file "chosen" for each step is
// the next of the command's arguments, and the decrypted text, which the window shows, goes to
// standard output where the command asks for it there.

#include <QStringList>

#include "wizards/wizard_screen.h"
#include "wizards/wizard_window.h"

class TerminalWindow : public WizardWindow {
 public:
  // `chosen`: the files of steps 1 to 3. With `textToStandardOutput`, the decrypted output's
  // bytes are written to standard output once the run shows them.
  TerminalWindow(QStringList chosen, bool textToStandardOutput)
      : chosen_(std::move(chosen)), textToStandardOutput_(textToStandardOutput) {}

  QString chosenFile() override;
  void showScreen() override;
  void home() override { screen_.home(); }
  void reset() override { screen_.home(); }

  WizardScreen& screen() { return screen_; }

 private:
  QStringList chosen_;
  bool textToStandardOutput_;
  bool textWritten_ = false;
  WizardScreen screen_;
};
