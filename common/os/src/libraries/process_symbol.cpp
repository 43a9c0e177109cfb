/*
 * Looks a name up in the loader's default scope, loading nothing; null when not found.
 */
#include "os/libraries/process_symbol.h"

#include <dlfcn.h>

namespace engine {

void* processSymbol(const char* name) {
  return ::dlsym(RTLD_DEFAULT, name);
}

}  // namespace engine
