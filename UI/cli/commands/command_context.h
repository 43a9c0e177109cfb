#pragma once
// What every command works with: the engine, the drives that paths are read against, and the
// runner of its long work.

#include "drives/drive_table.h"

class EngineBinding;
class TerminalRunner;

struct CommandContext {
  EngineBinding& engine;
  drives::DriveTable drives;
  TerminalRunner& runner;
};
