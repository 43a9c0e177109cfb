#include <windows.h>

#include "os/files/system_file.h"

namespace engine {

bool SystemFile::closeNative(std::intptr_t native) {
  // A HANDLE is kept as the integer of the same width that the portable interface holds.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return CloseHandle(reinterpret_cast<HANDLE>(native)) != 0;
}

}  // namespace engine
