#pragma once
// For the POSIX implementations alone: the descriptor that a SystemFile holds.

#include "os/files/system_file.h"

namespace engine {

inline SystemFile fileOwning(int descriptor) {
  return SystemFile(descriptor);
}

inline int descriptorOf(const SystemFile& file) {
  return static_cast<int>(file.native());
}

}  // namespace engine
