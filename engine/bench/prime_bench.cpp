// Prime generation through the entry point, against openssl's own generator timed in the same run
// on the same processors. Generation time is random and heavy-tailed: compare medians of many
// runs. prime_huge is long (minutes) and is run only when asked for by name.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "encryptdecrypt.h"

extern char** environ;

namespace {

// The prime file goes to a memory file system where there is one: openssl only prints its prime,
// so the disk's flush of the file (a few milliseconds) is left out of the comparison.
std::filesystem::path primeFolder() {
  std::error_code error;
  if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

void findPrime(benchmark::State& state) {
  const auto bits = static_cast<int16_t>(state.range(0));
  const std::filesystem::path path =
      primeFolder() / ("engine-bench-prime-" + std::to_string(::getpid()) + ".txt");
  for (auto _ : state) {
    if (findprime(bits, path.c_str()) != ENCRYPTDECRYPT_OK) {
      state.SkipWithError("findprime failed");
      break;
    }
  }
  std::filesystem::remove(path);
}

void opensslPrime(benchmark::State& state) {
  const std::string bits = std::to_string(state.range(0));
  std::vector<std::string> arguments{"openssl", "prime", "-generate", "-bits", bits};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t child = 0;
    int status = 0;
    if (posix_spawnp(&child, "openssl", &actions, nullptr, argv.data(), environ) != 0 ||
        ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("openssl prime -generate failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

// One generation per repetition, so that the median is taken over single generations.
void medianOf(benchmark::internal::Benchmark* benchmark, int bits, int runs) {
  benchmark->Arg(bits)
      ->Iterations(1)
      ->Repetitions(runs)
      ->ReportAggregatesOnly(true)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
}

BENCHMARK(findPrime)->Name("prime_findprime")->Apply([](auto* b) { medianOf(b, 2048, 61); });
BENCHMARK(opensslPrime)->Name("prime_openssl")->Apply([](auto* b) { medianOf(b, 2048, 61); });
BENCHMARK(findPrime)->Name("prime_findprime")->Apply([](auto* b) { medianOf(b, 4096, 21); });
BENCHMARK(opensslPrime)->Name("prime_openssl")->Apply([](auto* b) { medianOf(b, 4096, 21); });
BENCHMARK(findPrime)->Name("prime_huge_findprime")->Apply([](auto* b) { medianOf(b, 32767, 1); });

}  // namespace
