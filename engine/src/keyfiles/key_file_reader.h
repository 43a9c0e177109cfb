#pragma once
// Reading a key file from disk: a regular file of at most maxKeyFileBytes, parsed as key numbers.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "keyfiles/key_number_parser.h"
#include "os/files/file_status.h"
#include "os/files/system_file.h"

namespace engine {

// Two numbers of maxKeyBits bits with generous room for blanks; larger files are refused unread.
inline constexpr std::size_t maxKeyFileBytes = 1 << 20;

// The whole text of the regular file at `path` together with its status as it was read, or
// nullopt when it is missing, unreadable, not a regular file or larger than maxKeyFileBytes.
struct KeyFileText {
  std::string text;
  FileStatus status;  // with its times
};
// Where it fails, `whyNot` (where given) receives why, as words that follow the file's name:
// "cannot be read: No such file or directory".
std::optional<KeyFileText> readKeyFileText(const std::filesystem::path& path,
                                           std::string* whyNot = nullptr);

// The same for a file opened by openKeyFile (read from its start), for a reader that must open the
// file before it does anything else; openKeyFile's result is not valid where the open fails, and
// the reason is then the system's for the open, to be read at once.
SystemFile openKeyFile(const std::filesystem::path& path);
std::optional<KeyFileText> readKeyFileText(const SystemFile& opened, std::string* whyNot = nullptr);

// The numbers of the key file at `path`, read afresh; nullopt when it cannot be read or parsed,
// with why in `whyNot` as above.
std::optional<KeyNumbers> readKeyFile(const std::filesystem::path& path,
                                      std::string* whyNot = nullptr);

}  // namespace engine
