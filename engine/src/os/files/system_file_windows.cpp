#include <windows.h>

#include "os/files/system_file.h"

namespace engine {

bool SystemFile::closeNative(std::intptr_t native) {
  return CloseHandle(reinterpret_cast<HANDLE>(native)) != 0;
}

}  // namespace engine
