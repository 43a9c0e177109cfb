#include <windows.h>

#include <filesystem>

#include "drives/text_paths.h"
#include "os/files/open_for_appending.h"
#include "os/files/windows_files.h"

namespace engine {

SystemFile openForAppending(const char* path, bool create) {
  // Others may read, write, rename and delete the file meanwhile, as on POSIX systems; a path
  // that names no file on disk (a pipe, a device) is refused by the caller's status check.
  return fileOwning(CreateFileW(drives::pathOfSystemText(path).c_str(),
                                FILE_GENERIC_WRITE | FILE_READ_ATTRIBUTES, shareEverything, nullptr,
                                create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
}

}  // namespace engine
