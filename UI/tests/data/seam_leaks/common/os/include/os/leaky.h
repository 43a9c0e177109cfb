#pragma once
// Reaches above the seam: Qt, and the engine's own code.

#include <QString>
#include <string>

#include "state/engine_state.h"
