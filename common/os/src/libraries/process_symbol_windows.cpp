#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>

#include <vector>

#include "os/libraries/process_symbol.h"

namespace engine {

void* processSymbol(const char* name) {
  // Every module loaded now, the program first, as the system lists them.
  std::vector<HMODULE> modules(64);
  DWORD needed = 0;
  for (;;) {
    const auto bytes = static_cast<DWORD>(modules.size() * sizeof(HMODULE));
    if (!EnumProcessModules(GetCurrentProcess(), modules.data(), bytes, &needed)) return nullptr;
    if (needed <= bytes) break;
    modules.resize(needed / sizeof(HMODULE));
  }
  modules.resize(needed / sizeof(HMODULE));
  for (HMODULE module : modules) {
    if (FARPROC found = GetProcAddress(module, name)) return reinterpret_cast<void*>(found);
  }
  return nullptr;
}

}  // namespace engine
