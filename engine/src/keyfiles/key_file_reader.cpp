#include "keyfiles/key_file_reader.h"

#include <algorithm>
#include <string>
#include <utility>

#include "os/errors/system_error_text.h"
#include "os/files/file_access.h"

namespace engine {

SystemFile openKeyFile(const std::filesystem::path& path) {
  // Without waiting, so that a path naming a FIFO is refused below instead of waiting for a writer.
  return openForReading(path);
}

std::optional<KeyFileText> readKeyFileText(const std::filesystem::path& path, std::string* whyNot) {
  return readKeyFileText(openKeyFile(path), whyNot);
}

std::optional<KeyFileText> readKeyFileText(const SystemFile& opened, std::string* whyNot) {
  auto refuse = [whyNot](std::string why) -> std::optional<KeyFileText> {
    if (whyNot != nullptr) *whyNot = std::move(why);
    return std::nullopt;
  };
  auto unreadable = [&refuse] { return refuse("cannot be read: " + systemErrorText()); };
  if (!opened.valid()) return unreadable();
  std::optional<FileStatus> status = statusOf(opened, Times::read);
  if (!status) return unreadable();
  if (!status->regular()) return refuse("is not a regular file but a folder, a device or a pipe");
  if (status->size < 0 || static_cast<std::size_t>(status->size) > maxKeyFileBytes) {
    return refuse("is larger than 1 MiB, more than any key file");
  }
  KeyFileText file{{}, *status};
  // Room for one byte more than the file had tells a file that grew while it was being read; it
  // may grow up to the limit, and one byte beyond the limit refuses it.
  file.text.resize(static_cast<std::size_t>(file.status.size) + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == file.text.size()) {
      if (done > maxKeyFileBytes) return refuse("is larger than 1 MiB, more than any key file");
      file.text.resize(std::min(2 * done, maxKeyFileBytes + 1));
    }
    const std::optional<std::size_t> got =
        readSome(opened, file.text.data() + done, file.text.size() - done);
    if (!got) return unreadable();
    if (*got == 0) break;
    done += *got;
  }
  file.text.resize(done);
  return file;
}

std::optional<KeyNumbers> readKeyFile(const std::filesystem::path& path, std::string* whyNot) {
  const std::optional<KeyFileText> file = readKeyFileText(path, whyNot);
  if (!file) return std::nullopt;
  return parseKeyNumbers(file->text, whyNot);
}

}  // namespace engine
