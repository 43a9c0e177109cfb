#include "call_counts.h"

#include <filesystem>
#include <optional>

#include "keyfiles/key_file_reader.h"
#include "os/files/file_access.h"
#include "os/files/file_status.h"
#include "os/files/system_file.h"

// The linker's --wrap=SYMBOL sends the engine's calls of SYMBOL to __wrap_SYMBOL and makes
// __real_SYMBOL the original. The symbols are the functions' mangled names.
#define ENGINE_WRAPPED(symbol) __asm__("__wrap_" symbol)
#define ENGINE_REAL(symbol) __asm__("__real_" symbol)
#define STATUS_AT "_ZN6engine8statusAtEPKcNS_5TimesE"
#define OPEN_KEY_FILE "_ZN6engine11openKeyFileERKNSt10filesystem7__cxx114pathE"
#define OPEN_FOR_APPENDING "_ZN6engine16openForAppendingEPKcb"

namespace engine::testing {

namespace {

thread_local CallCounts counts;

}  // namespace

std::optional<FileStatus> realStatusAt(const char* path, Times times) ENGINE_REAL(STATUS_AT);
SystemFile realOpenKeyFile(const std::filesystem::path& path) ENGINE_REAL(OPEN_KEY_FILE);
SystemFile realOpenForAppending(const char* path, bool create) ENGINE_REAL(OPEN_FOR_APPENDING);

std::optional<FileStatus> countedStatusAt(const char* path, Times times) ENGINE_WRAPPED(STATUS_AT);
SystemFile countedOpenKeyFile(const std::filesystem::path& path) ENGINE_WRAPPED(OPEN_KEY_FILE);
SystemFile countedOpenForAppending(const char* path, bool create)
    ENGINE_WRAPPED(OPEN_FOR_APPENDING);

std::optional<FileStatus> countedStatusAt(const char* path, Times times) {
  ++counts.pathStats;
  return realStatusAt(path, times);
}

SystemFile countedOpenKeyFile(const std::filesystem::path& path) {
  ++counts.keyFileOpens;
  return realOpenKeyFile(path);
}

SystemFile countedOpenForAppending(const char* path, bool create) {
  ++counts.appendOpens;
  return realOpenForAppending(path, create);
}

CountedCalls::CountedCalls() : start_(counts) {}

std::uint64_t CountedCalls::pathStats() const {
  return counts.pathStats - start_.pathStats;
}

std::uint64_t CountedCalls::keyFileOpens() const {
  return counts.keyFileOpens - start_.keyFileOpens;
}

std::uint64_t CountedCalls::appendOpens() const {
  return counts.appendOpens - start_.appendOpens;
}

}  // namespace engine::testing
