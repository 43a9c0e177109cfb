#pragma once
// For the Windows implementations alone: the HANDLE that a SystemFile holds, and the sharing of
// every open.

#include <windows.h>

#include <cstdint>

#include "os/files/system_file.h"

namespace engine {

// Not valid for INVALID_HANDLE_VALUE, which a failed CreateFile gives.
inline SystemFile fileOwning(HANDLE handle) {
  return SystemFile(reinterpret_cast<std::intptr_t>(handle));
}

inline HANDLE handleOf(const SystemFile& file) {
  return reinterpret_cast<HANDLE>(file.native());
}

// Every open lets others read, write, rename and delete the file meanwhile, as a POSIX open does.
constexpr DWORD shareEverything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace engine
