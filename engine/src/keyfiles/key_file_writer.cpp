#include "keyfiles/key_file_writer.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>

#include "failures/failure_description.h"
#include "os/files/file_access.h"
#include "os/files/folder_entries.h"
#include "os/files/system_file.h"
#include "os/processes/processes.h"

namespace engine {

namespace {

// Secret files are created owner-only from the start, so that no other user can open them in the
// moment between creation and a later change of their permissions.
bool ownerOnly(Secrecy secrecy) {
  return secrecy == Secrecy::secret;
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// Temporary names are made and read in the system's own form of a name (UTF-16 on Windows), so
// that a key file's name of any characters gives its temporary names the same.
using NativeName = std::filesystem::path::string_type;

NativeName nativeNameOf(const std::string& ascii) {
  return std::filesystem::path(ascii).native();
}

// What the temporary names of a key file start with: its name, cut short so that a long name
// still leaves room for the rest. Appended piece by piece: a chain of operator+ here sets off a
// false -Wrestrict in GCC.
NativeName temporaryPrefixOf(const std::filesystem::path& path) {
  NativeName prefix = nativeNameOf(".");
  prefix.append(path.filename().native(), 0, 64);
  prefix += nativeNameOf(".tmp-");
  return prefix;
}

// A name in the key file's own folder that no other writer picks: the rename that puts the file
// in place must not cross file systems. The process id after the prefix tells whose it is.
std::filesystem::path temporaryNameFor(const std::filesystem::path& path) {
  static std::atomic<unsigned long> counter{0};
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  NativeName name = temporaryPrefixOf(path);
  for (const auto& part : {std::to_string(currentProcessId()), std::string("-"),
                           std::to_string(counter++), std::string("-"), std::to_string(ticks)}) {
    name += nativeNameOf(part);
  }
  return folderOf(path) / name;
}

// The file that the path leads to through symbolic links, whether it exists yet or not; nullopt
// where the system would refuse to follow a link on the way (see systemFollowsLink): the rename
// over the target would bypass that rule.
std::optional<std::filesystem::path> throughLinks(std::filesystem::path path) {
  // As many links as the kernel follows before it gives up with ELOOP.
  for (int hop = 0; hop < 40; ++hop) {
    // linkTargetOf rather than std::filesystem's noexcept read_symlink, which ends the process
    // when its allocation fails.
    const std::optional<std::filesystem::path> next = linkTargetOf(path);
    if (!next) return path;
    if (!systemFollowsLink(path)) {
      describeFailure("The symbolic link " + engine::quoted(path.string()) +
                      " is not followed: it lies in a sticky folder that everyone may write to, "
                      "and neither this user nor the folder's owner owns it.");
      return std::nullopt;
    }
    path = next->is_absolute() ? *next : folderOf(path) / *next;
  }
  return path;
}

// Removes the entry `name` of `folder` if it is a temporary file of a key file (its names start
// with `prefix`) whose writer is dead. Only names of the form this writer makes, and only regular
// files, are touched.
void removeIfLeftover(const std::filesystem::path& folder, const NativeName& prefix,
                      const NativeName& name) {
  if (name.rfind(prefix, 0) != 0) return;
  const std::size_t dash = name.find(nativeNameOf("-"), prefix.size());
  if (dash == NativeName::npos || dash == prefix.size()) return;
  const std::string digits =
      std::filesystem::path(name.substr(prefix.size(), dash - prefix.size())).string();
  if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) return;
  const auto writer = static_cast<std::uint64_t>(std::stoull(digits));
  const std::filesystem::path entry = folder / name;
  if (processIsRunning(writer) || !isRegularFileItself(entry)) return;
  removeFile(entry);
}

// Temporary files of this key file whose writers are dead. The folder is read with
// forEachEntryOf rather than std::filesystem's noexcept directory_iterator, which ends the process
// when its allocation fails.
void removeLeftoversOf(const std::filesystem::path& path) {
  const NativeName prefix = temporaryPrefixOf(path);
  const std::filesystem::path folder = folderOf(path);
  forEachEntryOf(folder, [&](const std::filesystem::path& name) {
    removeIfLeftover(folder, prefix, name.native());
  });
}

bool writeAndSync(const SystemFile& file, const std::string& text) {
  return writeAll(file, text) && syncFile(file);
}

// Puts a complete file in place over `path` by renaming the temporary name that it has.
bool renameInPlace(const std::filesystem::path& temporary, const std::filesystem::path& path) {
  if (!replaceFile(temporary, path)) {
    removeFile(temporary);
    return false;
  }
  return true;
}

// The unnamed way: nullopt where the file system cannot make an unnamed file.
std::optional<bool> writeUnnamed(const std::filesystem::path& path, const std::string& text,
                                 Secrecy secrecy) {
  SystemFile file = openUnnamedFile(folderOf(path), ownerOnly(secrecy));
  if (!file.valid()) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return std::nullopt;
    return false;
  }
  if (!writeAndSync(file, text)) return false;
  if (nameUnnamedFile(file, path)) return true;
  if (errno != EEXIST) return false;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::filesystem::path temporary = temporaryNameFor(path);
    if (nameUnnamedFile(file, temporary)) return renameInPlace(temporary, path);
    if (errno != EEXIST) return false;
  }
  return false;
}

bool writeNamed(const std::filesystem::path& path, const std::string& text, Secrecy secrecy) {
  std::filesystem::path temporary;
  SystemFile file;
  for (int attempt = 0; attempt < 16 && !file.valid(); ++attempt) {
    temporary = temporaryNameFor(path);
    bool nameTaken = false;
    file = createNewFile(temporary, ownerOnly(secrecy), nameTaken);
    if (!file.valid() && !nameTaken) return false;
  }
  if (!file.valid()) return false;
  if (!writeAndSync(file, text) || !file.close()) {
    removeFile(temporary);
    return false;
  }
  return renameInPlace(temporary, path);
}

}  // namespace

bool writeKeyFile(const std::filesystem::path& path, const mpz_class& value, Secrecy secrecy,
                  TemporaryFile temporary) {
  if (path.empty() || !path.has_filename() || value < 0) return false;
  const std::optional<std::filesystem::path> followed = throughLinks(path);
  if (!followed || !followed->has_filename()) return false;
  const std::filesystem::path& target = *followed;
  const std::string text = value.get_str(10) + "\n";
  removeLeftoversOf(target);
  std::optional<bool> written;
  if (temporary == TemporaryFile::unnamedWherePossible)
    written = writeUnnamed(target, text, secrecy);
  if (!written) written = writeNamed(target, text, secrecy);
  if (!*written) return false;
  // Makes the rename itself durable; a folder that cannot be synced does not undo the write.
  syncFolder(folderOf(target));
  return true;
}

}  // namespace engine
