#include "os/files/windows_handles.h"

#include <fcntl.h>
#include <io.h>

namespace engine {

FileDescriptor descriptorOwning(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) return FileDescriptor();
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  if (fd < 0) CloseHandle(handle);
  return FileDescriptor(fd);
}

HANDLE handleOf(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

}  // namespace engine
