#include "os/libraries/shared_libraries.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string_view>

namespace engine {

std::vector<std::string> libraryFileNames(const std::string& name) {
  // An installed engine is its soname'd file, whose major version is the interface the binding
  // declares; the bare name is the build's and the development package's link to it.
  const std::string fileName = "lib" + name + ".so";
  return {fileName + ".1", fileName};
}

std::vector<std::filesystem::path> systemLibraryFolders(
    const std::filesystem::path& libraryFolder) {
  std::vector<std::filesystem::path> folders;
  const char* const libraryPath = std::getenv("LD_LIBRARY_PATH");
  std::string_view entries = libraryPath != nullptr ? libraryPath : "";
  while (!entries.empty()) {
    const std::size_t colon = entries.find(':');
    const std::filesystem::path entry(entries.substr(0, colon));
    if (entry.is_absolute()) folders.push_back(entry);
    entries = colon == std::string_view::npos ? std::string_view() : entries.substr(colon + 1);
  }
  if (libraryFolder.is_absolute()) folders.push_back(libraryFolder);
  return folders;
}

void* loadLibraryFile(const std::filesystem::path& path, std::string& error) {
  void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) error = ::dlerror();
  return library;
}

void* entryPointOf(void* library, const char* name) {
  return ::dlsym(library, name);
}

void unloadLibrary(void* library) {
  ::dlclose(library);
}

void restrictLibrarySearch() {
  // The dynamic loader never searches the working folder unless told to.
}

void* processSymbol(const char* name) {
  return ::dlsym(RTLD_DEFAULT, name);
}

}  // namespace engine
