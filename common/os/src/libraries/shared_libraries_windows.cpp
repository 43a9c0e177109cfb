#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>

#include "os/errors/system_error_text.h"
#include "os/libraries/shared_libraries.h"

namespace engine {

std::vector<std::string> libraryFileNames(const std::string& name) {
  return {name + ".dll"};
}

std::vector<std::filesystem::path> systemLibraryFolders(const std::filesystem::path&) {
  // Only the program's own folder: a library beside the program is the one it was shipped with,
  // and the system's folders hold no engine.
  return {};
}

void* loadLibraryFile(const std::filesystem::path& path, std::string& error) {
  // By its full path; its own dependencies from its folder and the system's, never from the
  // working folder or PATH.
  HMODULE library = LoadLibraryExW(path.c_str(), nullptr,
                                   LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library == nullptr) error = systemErrorText();
  return library;
}

void* entryPointOf(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void unloadLibrary(void* library) {
  FreeLibrary(static_cast<HMODULE>(library));
}

void restrictLibrarySearch() {
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  SetDllDirectoryW(L"");
}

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
