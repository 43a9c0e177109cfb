#include <windows.h>

#include <algorithm>

#include "os/files/windows_files.h"
#include "os/files/write_all.h"

namespace engine {

bool writeAll(const SystemFile& file, std::string_view text) {
  HANDLE handle = handleOf(file);
  while (!text.empty()) {
    // Every write goes to the file's end, as an append does on POSIX: the files the engine writes
    // are new and empty, or cipher files appended to.
    OVERLAPPED atEnd{};
    atEnd.Offset = 0xFFFFFFFF;
    atEnd.OffsetHigh = 0xFFFFFFFF;
    const auto asked = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1U << 30));
    DWORD written = 0;
    if (!WriteFile(handle, text.data(), asked, &written, &atEnd) || written == 0) return false;
    text.remove_prefix(written);
  }
  return true;
}

void cutBack(const SystemFile& file, std::int64_t size) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = size;
  SetFileInformationByHandle(handleOf(file), FileEndOfFileInfo, &end, sizeof end);
}

}  // namespace engine
