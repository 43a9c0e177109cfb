#pragma once
// The system's loader of shared libraries: the engine library as the program loads it, and the
// functions of the libraries already in the process.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The file names of the library `name` ("encryptdecrypt") in the order they are tried in each
// folder; the last, its bare file name, is what failure descriptions name.
std::vector<std::string> libraryFileNames(const std::string& name);

// Folders searched after the program's own: on POSIX systems the absolute entries of
// LD_LIBRARY_PATH, in the order the system's loader takes them (a relative or empty entry would
// mean the working folder), then `libraryFolder`, where the engine is installed.
std::vector<std::filesystem::path> systemLibraryFolders(const std::filesystem::path& libraryFolder);

// Loads the library file at the absolute path `path`, whose own dependencies are looked for
// beside it and in the system's folders, never in the working folder. nullptr with `error` set
// (in the system's 8-bit text) when it cannot be loaded.
void* loadLibraryFile(const std::filesystem::path& path, std::string& error);
// The entry point `name` of a loaded library, or nullptr.
void* entryPointOf(void* library, const char* name);
void unloadLibrary(void* library);

// Takes the working folder out of the system's search for libraries for the whole process, where
// the system puts it in by default (Windows), before any library is loaded.
void restrictLibrarySearch();

// The address of the exported symbol `name` among the libraries loaded now, or nullptr.
void* processSymbol(const char* name);

}  // namespace engine
