#pragma once
// The system's loader of shared libraries, as the engine binding uses it.

#include <QString>
#include <QStringList>

// The file names of the library `name` ("encryptdecrypt") in the order they are tried in each
// folder; the last, its bare file name, is what failure descriptions name.
QStringList libraryFileNames(const QString& name);

// Folders searched after the program's own: on POSIX systems the absolute entries of
// LD_LIBRARY_PATH, in the order the system's loader takes them (a relative or empty entry would
// mean the working folder), then `libraryFolder`, where the engine is installed.
QStringList systemLibraryFolders(const QString& libraryFolder);

// Loads the library file at the absolute path `path`, whose own dependencies are looked for
// beside it and in the system's folders, never in the working folder. nullptr with `error` set
// when it cannot be loaded.
void* loadLibraryFile(const QString& path, QString& error);
// The entry point `name` of a loaded library, or nullptr.
void* entryPointOf(void* library, const char* name);
void unloadLibrary(void* library);

// Takes the working folder out of the system's search for libraries for the whole process, where
// the system puts it in by default (Windows), before any library is loaded.
void restrictLibrarySearch();
