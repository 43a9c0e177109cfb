#pragma once
// The key tools of the File menu, "Calulate &n", "&Find d from e" and "Generate &prime": each asks
// for its inputs through the dialogs, makes one engine call with them and reports the outcome. None
// of them touches the window's elements or the wizards' path variables, so they may run in the
// middle of a wizard.
//
// Paths go to the engine exactly as typed: unlike the wizards, the key tools replace no "\".

#include <QString>

#include <cstdint>

#include "dialogs/dialogs.h"
#include "drives/drive_table.h"

class EngineBinding;
class LongWorkRunner;

class KeyTools {
 public:
  // Each engine call runs as long work of `runner`. A success box for an output typed without its
  // folder names the folder, as `drives` (which must outlive the tools) names it.
  KeyTools(Dialogs& dialogs, EngineBinding& engine, LongWorkRunner& runner,
           const drives::DriveTable& drives);

  // n = p * q from a p,q file.
  void calculateN();
  // d from e and a p,q file.
  void findDFromE();
  // A prime of the typed number of bits.
  void generatePrime();

 private:
  // A box's text and title.
  struct Box {
    QString text;
    QString title;
  };
  // The box that ends a tool's call of the engine: `success`, naming the folder of an `output`
  // typed without it, or `failure` with the engine's cause under it.
  void showResult(int16_t result, const Box& success, const Box& failure, MessageIcon failureIcon,
                  const QString& output);

  Dialogs& dialogs_;
  EngineBinding& engine_;
  LongWorkRunner& runner_;
  const drives::DriveTable& drives_;
};
