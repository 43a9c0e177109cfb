#pragma once
// Looking up a function that a library already loaded into the process exports.

namespace engine {

// The address of the exported symbol `name` among the libraries loaded now, or nullptr.
void* processSymbol(const char* name);

}  // namespace engine
