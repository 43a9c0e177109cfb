#include <windows.h>

#include <QDir>

#include "engine/library_loader.h"

QStringList libraryFileNames(const QString& name) {
  return {name + QStringLiteral(".dll")};
}

QStringList systemLibraryFolders(const QString&) {
  // Only the program's own folder: a library beside the program is the one it was shipped with,
  // and the system's folders hold no engine.
  return {};
}

void* loadLibraryFile(const QString& path, QString& error) {
  // By its full path; its own dependencies from its folder and the system's, never from the
  // working folder or PATH.
  const QString native = QDir::toNativeSeparators(path);
  HMODULE library = LoadLibraryExW(reinterpret_cast<const wchar_t*>(native.utf16()), nullptr,
                                   LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library == nullptr) {
    wchar_t* text = nullptr;
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, GetLastError(), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    error = text != nullptr ? QString::fromWCharArray(text).trimmed()
                            : QStringLiteral("error %1").arg(GetLastError());
    LocalFree(text);
  }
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
