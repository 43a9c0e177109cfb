#include "engine/library_loader.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>

QStringList libraryFileNames(const QString& name) {
  // An installed engine is its soname'd file, whose major version is the interface the binding
  // declares; the bare name is the build's and the development package's link to it.
  const QString fileName = QStringLiteral("lib") + name + QStringLiteral(".so");
  return {fileName + QStringLiteral(".1"), fileName};
}

QStringList systemLibraryFolders(const QString& libraryFolder) {
  QStringList folders;
  for (const QString& entry : qEnvironmentVariable("LD_LIBRARY_PATH").split(u':')) {
    if (QDir::isAbsolutePath(entry)) folders << entry;
  }
  if (QDir::isAbsolutePath(libraryFolder)) folders << libraryFolder;
  return folders;
}

void* loadLibraryFile(const QString& path, QString& error) {
  void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) error = QString::fromLocal8Bit(dlerror());
  return library;
}

void* entryPointOf(void* library, const char* name) {
  return dlsym(library, name);
}

void unloadLibrary(void* library) {
  dlclose(library);
}

void restrictLibrarySearch() {
  // The dynamic loader never searches the working folder unless told to.
}
