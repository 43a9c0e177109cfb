#pragma once
// Opening a cipher file for appending.

#include "os/files/system_file.h"

namespace engine {

// Write-only and appending; with `create` a missing file is made (readable by all, as the umask
// allows). Not valid where the open fails, and for a FIFO, which is refused rather than waited on.
SystemFile openForAppending(const char* path, bool create);

}  // namespace engine
