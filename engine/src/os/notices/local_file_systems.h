#pragma once
// The file systems on which the kernel's change notices are exact: every change to a file goes
// through this machine's kernel. A network or user-space file system (nfs, cifs, fuse, 9p, ...)
// can be changed by others without a notice, so paths on those are checked by a stat at each call.

// The file system's status as statfs() gives it, on the systems that have one.
struct statfs;

namespace engine {

bool isLocalFileSystem(const struct statfs& fileSystem);

}  // namespace engine
