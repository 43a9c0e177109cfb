#include "keyfiles/key_file_reader.h"

#include <algorithm>

#include "os/files/file_access.h"

namespace engine {

SystemFile openKeyFile(const std::filesystem::path& path) {
  // Without waiting, so that a path naming a FIFO is refused below instead of waiting for a writer.
  return openForReading(path);
}

std::optional<KeyFileText> readKeyFileText(const std::filesystem::path& path) {
  return readKeyFileText(openKeyFile(path));
}

std::optional<KeyFileText> readKeyFileText(const SystemFile& opened) {
  if (!opened.valid()) return std::nullopt;
  std::optional<FileStatus> status = statusOf(opened, Times::read);
  if (!status || !status->regular()) return std::nullopt;
  if (status->size < 0 || static_cast<std::size_t>(status->size) > maxKeyFileBytes) {
    return std::nullopt;
  }
  KeyFileText file{{}, *status};
  // Room for one byte more than the file had tells a file that grew while it was being read; it
  // may grow up to the limit, and one byte beyond the limit refuses it.
  file.text.resize(static_cast<std::size_t>(file.status.size) + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == file.text.size()) {
      if (done > maxKeyFileBytes) return std::nullopt;
      file.text.resize(std::min(2 * done, maxKeyFileBytes + 1));
    }
    const std::optional<std::size_t> got =
        readSome(opened, file.text.data() + done, file.text.size() - done);
    if (!got) return std::nullopt;
    if (*got == 0) break;
    done += *got;
  }
  file.text.resize(done);
  return file;
}

std::optional<KeyNumbers> readKeyFile(const std::filesystem::path& path) {
  const std::optional<KeyFileText> file = readKeyFileText(path);
  if (!file) return std::nullopt;
  return parseKeyNumbers(file->text);
}

}  // namespace engine
