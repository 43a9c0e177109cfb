// The library leaves exactly the entry points of its header visible, loadable by name as the
// program does.

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "temporary_folder.h"

namespace engine::testing {
namespace {

// The six that every caller knows, and the ones the header adds beyond them.
const std::set<std::string> sixEntryPoints = {"encryptmsg", "putenter",   "decryptmsg",
                                              "calcn",      "calcdfrome", "findprime"};
const std::set<std::string> extraEntryPoints = {
    "findprimeprogress",
    "releasefiles",
    "lastfailure",
    "engineversion",
};

std::set<std::string> allEntryPoints() {
  std::set<std::string> all = sixEntryPoints;
  all.insert(extraEntryPoints.begin(), extraEntryPoints.end());
  return all;
}

// The names that the library's dynamic symbol table defines.
std::set<std::string> definedDynamicSymbols(const std::string& image) {
  std::set<std::string> names;
  const auto* header = reinterpret_cast<const Elf64_Ehdr*>(image.data());
  EXPECT_EQ(std::memcmp(header->e_ident, ELFMAG, SELFMAG), 0);
  const auto* sections = reinterpret_cast<const Elf64_Shdr*>(image.data() + header->e_shoff);
  for (int index = 0; index < header->e_shnum; ++index) {
    if (sections[index].sh_type != SHT_DYNSYM) continue;
    const Elf64_Shdr& table = sections[index];
    const char* strings = image.data() + sections[table.sh_link].sh_offset;
    const auto* symbols = reinterpret_cast<const Elf64_Sym*>(image.data() + table.sh_offset);
    for (std::size_t symbol = 0; symbol < table.sh_size / sizeof(Elf64_Sym); ++symbol) {
      if (symbols[symbol].st_shndx == SHN_UNDEF) continue;
      if (ELF64_ST_BIND(symbols[symbol].st_info) == STB_LOCAL) continue;
      names.insert(strings + symbols[symbol].st_name);
    }
  }
  return names;
}

TEST(ExportedSymbols, AreTheSixEntryPointsAndTheExtraOnesAndNothingElse) {
  EXPECT_EQ(definedDynamicSymbols(readFile(ENGINE_LIBRARY_PATH)), allEntryPoints());
}

TEST(ExportedSymbols, AreFoundByNameInTheLoadedLibrary) {
  void* library = ::dlopen(ENGINE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << ::dlerror();
  for (const std::string& name : allEntryPoints()) {
    EXPECT_NE(::dlsym(library, name.c_str()), nullptr) << name;
  }
  using Putenter = int16_t (*)(const char*);
  const auto putenterByName = reinterpret_cast<Putenter>(::dlsym(library, "putenter"));
  ASSERT_NE(putenterByName, nullptr);
  EXPECT_EQ(putenterByName(nullptr), 1);
  ::dlclose(library);
}

}  // namespace
}  // namespace engine::testing
