#pragma once
// The engine's descriptors on Windows are the C runtime's, each owning the handle of its file:
// the handle for the system's calls, the descriptor for the owner that closes it.

#include <windows.h>

#include <filesystem>
#include <string>

#include "os/files/file_descriptor.h"

namespace engine {

// Not valid for INVALID_HANDLE_VALUE; the handle is closed where no descriptor can be had.
FileDescriptor descriptorOwning(HANDLE handle);
HANDLE handleOf(int fd);

// Every open lets others read, write, rename and delete the file meanwhile, as a POSIX open does.
constexpr DWORD shareEverything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace engine
