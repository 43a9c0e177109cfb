#pragma once
// The key tools of the File menu, "Calulate &n", "&Find d from e" and "Generate &prime": each asks
// for its inputs through the dialogs, makes one engine call with them and reports the outcome. None
// of them touches the window's elements or the wizards' path variables, so they may run in the
// middle of a wizard.
//
// Paths go to the engine exactly as typed: unlike the wizards, the key tools replace no "\".

class Dialogs;
class EngineBinding;
class LongWorkRunner;

class KeyTools {
 public:
  // Each engine call runs as long work of `runner`.
  KeyTools(Dialogs& dialogs, EngineBinding& engine, LongWorkRunner& runner);

  // n = p * q from a p,q file.
  void calculateN();
  // d from e and a p,q file.
  void findDFromE();
  // A prime of the typed number of bits.
  void generatePrime();

 private:
  Dialogs& dialogs_;
  EngineBinding& engine_;
  LongWorkRunner& runner_;
};
