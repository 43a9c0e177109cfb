#pragma once
// File > "Calulate &n", "&Find d from e" and "Generate &prime": each asks for its inputs, makes one
// engine call with them and reports the outcome. None of them touches the window's elements or
// the wizards' path variables, so they may run in the middle of a wizard.
//
// Paths go to the engine exactly as typed: unlike the wizards, the key tools replace no "\".

class Dialogs;
class EngineBinding;
class QWidget;

class KeyTools {
 public:
  // `window` waits, busy, while an engine call runs.
  KeyTools(Dialogs& dialogs, EngineBinding& engine, QWidget& window);

  // n = p * q from a p,q file.
  void calculateN();
  // d from e and a p,q file.
  void findDFromE();
  // A prime of the typed number of bits.
  void generatePrime();

 private:
  Dialogs& dialogs_;
  EngineBinding& engine_;
  QWidget& window_;
};
