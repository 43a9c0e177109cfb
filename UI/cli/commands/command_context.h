#pragma once
// What every command works with: the engine, the drives that paths are read against, and whether
// long work shows its progress.

#include "drives/drive_table.h"

class EngineBinding;

struct CommandContext {
  EngineBinding& engine;
  drives::DriveTable drives;
  bool showProgress = false;  // standard error is a terminal and --quiet was not given
};
