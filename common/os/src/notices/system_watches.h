#pragma once
// The system's side of a PathWatcher (PathWatcher::Watches) for the system being built for.

#ifdef _WIN32
#include "notices/windows_watches.h"
#else
#include "notices/inotify_watches.h"
#endif
