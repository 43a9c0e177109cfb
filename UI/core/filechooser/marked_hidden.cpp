/*
 * Answers no for every path, without looking at the file.
 */
#include "filechooser/marked_hidden.h"

namespace chooser {

bool markedHidden(const std::filesystem::path&) {
  return false;
}

}  // namespace chooser
