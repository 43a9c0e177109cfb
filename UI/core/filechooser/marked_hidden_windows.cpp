/*
 * Reads a path's attributes from Windows; a failed read, whose value has every bit set, counts as
 * not hidden.
 */
#include <windows.h>

#include "filechooser/marked_hidden.h"

namespace chooser {

bool markedHidden(const std::filesystem::path& entry) {
  const DWORD attributes = GetFileAttributesW(entry.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
}

}  // namespace chooser
