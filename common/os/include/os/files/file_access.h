#pragma once
// Opening, reading, writing, syncing, replacing and removing files: what the key files and the
// cipher file need of the operating system, in the same words on every system.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "os/files/system_file.h"

namespace engine {

// For reading, without waiting for a writer (a FIFO is then refused as no regular file). Not
// valid where the open fails.
SystemFile openForReading(const std::filesystem::path& path);

// A new file at `path`, which must not exist yet; `ownerOnly` keeps everyone but its owner out
// from the moment it is created. Not valid where the open fails; `nameTaken` tells that a file
// was there already.
SystemFile createNewFile(const std::filesystem::path& path, bool ownerOnly, bool& nameTaken);

// Write-only and appending; with `create` a missing file is made (readable by all, as the umask
// allows). Not valid where the open fails, and for a FIFO, which is refused rather than waited on.
SystemFile openForAppending(const char* path, bool create);

// A new file in `folder` that has no name yet (O_TMPFILE), owner-only when `ownerOnly`, so that no
// name ever shows a half-written file, nor outlives a writer that was killed. Not valid where the
// folder's file system or the kernel cannot make one, and the caller then makes a named temporary
// file instead.
SystemFile openUnnamedFile(const std::filesystem::path& folder, bool ownerOnly);

// Gives the unnamed file `file` the name `path` in its folder. false where the name is taken
// (errno EEXIST): a link never replaces a file.
bool nameUnnamedFile(const SystemFile& file, const std::filesystem::path& path);

// The whole text, again after an interruption or a short write; false at the first write that
// fails, when part of the text may be on disk already: the caller undoes it.
bool writeAll(const SystemFile& file, std::string_view text);

// Cuts the file back to `size`, undoing the part of a failed write that got in. Where even that
// fails the file keeps the cut text, and its writer's failure stands.
void cutBack(const SystemFile& file, std::int64_t size);

// Up to `size` bytes at the file's position: 0 at its end, nullopt when the read fails.
std::optional<std::size_t> readSome(const SystemFile& file, char* data, std::size_t size);

// Whether what was written reached the disk.
bool syncFile(const SystemFile& file);
// Makes the entries of `folder` durable where the system can; does nothing otherwise.
void syncFolder(const std::filesystem::path& folder);

// Puts the file `from` in place of `to` in one step: a reader of `to` sees the old file or the
// new one, never none. false, with nothing changed, where that cannot be done.
bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes the file at `path`, the link itself where it is one; false where it cannot.
bool removeFile(const std::filesystem::path& path);

// Whether new files can be made in the folder `folder` (by this process, as far as the system
// says before a try).
bool mayCreateFilesIn(const std::filesystem::path& folder);

}  // namespace engine
