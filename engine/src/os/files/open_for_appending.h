#pragma once
// Opening a cipher file for appending.

#include "os/files/file_descriptor.h"

namespace engine {

// Write-only and appending; with `create` a missing file is made (readable by all, as the umask
// allows). Not valid where the open fails, and for a FIFO, which is refused rather than waited on.
FileDescriptor openForAppending(const char* path, bool create);

}  // namespace engine
