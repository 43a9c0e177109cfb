#pragma once
// The system's own words for why the calling thread's last failed system call failed (errno on
// POSIX systems, GetLastError on Windows), for failure descriptions: read it at once after the
// failing call, before anything else can change it.

#include <string>

namespace engine {

// One line, without a full stop at its end, e.g. "No such file or directory".
std::string systemErrorText();

// Whether that failure was a path that names no file (no such file, or no such folder on the way).
bool systemErrorIsNoSuchFile();

}  // namespace engine
