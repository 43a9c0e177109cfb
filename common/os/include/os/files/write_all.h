#pragma once
// The write loop of every file the engine writes: the whole text, again after an interruption or a
// short write.

#include <cstdint>
#include <string_view>

#include "os/files/system_file.h"

namespace engine {

// false at the first write that fails, when part of the text may be on disk already: the caller
// undoes it.
bool writeAll(const SystemFile& file, std::string_view text);

// Cuts the file back to `size`, undoing the part of a failed write that got in. Where even that
// fails the file keeps the cut text, and its writer's failure stands.
void cutBack(const SystemFile& file, std::int64_t size);

}  // namespace engine
