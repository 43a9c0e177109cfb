// findprime against "openssl prime -generate", one process per call for both, in alternating
// runs on the processors this process may use. Prints each side's mean and median and the ratio
// of the means with a bootstrap 95% interval, and the machine's load before and after; with
// OPENSSL_RUNS 0, findprime's runs alone (for sizes where only the model is compared). With
// OTHER_FIND_PRIME_ONCE, that build's findprime takes openssl's place: a change measured against
// the build before it.
//
//   prime_versus_openssl FIND_PRIME_ONCE BITS RUNS OPENSSL_RUNS [OTHER_FIND_PRIME_ONCE]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "run_quietly.h"

namespace {

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// Seconds that one run of the command took, or a negative number when it failed.
double timeRun(std::vector<std::string> arguments) {
  const auto start = std::chrono::steady_clock::now();
  const bool ran = engine::bench::runQuietly(std::move(arguments));
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return ran ? took.count() : -1;
}

double mean(const std::vector<double>& values) {
  return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double resampledMean(const std::vector<double>& values, std::mt19937_64& generator) {
  std::uniform_int_distribution<std::size_t> pick(0, values.size() - 1);
  double sum = 0;
  for (std::size_t i = 0; i < values.size(); ++i) sum += values[pick(generator)];
  return sum / static_cast<double>(values.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr,
                 "usage: prime_versus_openssl FIND_PRIME_ONCE BITS RUNS OPENSSL_RUNS "
                 "[OTHER_FIND_PRIME_ONCE]\n");
    return 2;
  }
  const std::string findPrimeOnce = argv[1];
  const std::string bits = argv[2];
  const auto runs = static_cast<std::size_t>(std::atol(argv[3]));
  const auto opensslRuns = static_cast<std::size_t>(std::atol(argv[4]));
  if (runs == 0) return 2;
  const std::string primeFile = "/dev/shm/prime-versus-openssl-" + std::to_string(::getpid());
  const std::vector<std::string> theirsCommand =
      argc == 6 ? std::vector<std::string>{argv[5], bits, primeFile}
                : std::vector<std::string>{"openssl", "prime", "-generate", "-bits", bits};
  const char* theirsName = argc == 6 ? "other build" : "openssl";
  const std::string loadBefore = loadAverage();

  std::vector<double> ours;
  std::vector<double> theirs;
  // Alternating, each side at its own pace: the next run goes to the side that is further behind.
  while (ours.size() < runs || theirs.size() < opensslRuns) {
    const bool oursNext = theirs.size() >= opensslRuns ||
                          (ours.size() < runs && ours.size() * opensslRuns <= theirs.size() * runs);
    const double took =
        oursNext ? timeRun({findPrimeOnce, bits, primeFile}) : timeRun(theirsCommand);
    if (took < 0) {
      std::fprintf(stderr, "%s failed\n", (oursNext ? findPrimeOnce : theirsCommand[0]).c_str());
      return 1;
    }
    (oursNext ? ours : theirs).push_back(took);
  }
  ::unlink(primeFile.c_str());

  if (theirs.empty()) {
    std::printf("%s bits: findprime %zu runs, mean %.1f ms, median %.1f ms; load %s -> %s\n",
                bits.c_str(), ours.size(), 1000 * mean(ours), 1000 * median(ours),
                loadBefore.c_str(), loadAverage().c_str());
    return 0;
  }
  std::mt19937_64 generator(1);
  std::vector<double> ratios(2000);
  for (double& ratio : ratios) {
    ratio = resampledMean(theirs, generator) / resampledMean(ours, generator);
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf(
      "%s bits: findprime %zu runs, mean %.1f ms, median %.1f ms; %s %zu runs, mean %.1f ms, "
      "median %.1f ms; ratio of means %.2f [%.2f-%.2f], of medians %.2f; load %s -> %s\n",
      bits.c_str(), ours.size(), 1000 * mean(ours), 1000 * median(ours), theirsName, theirs.size(),
      1000 * mean(theirs), 1000 * median(theirs), mean(theirs) / mean(ours),
      ratios[ratios.size() / 40], ratios[ratios.size() - 1 - ratios.size() / 40],
      median(theirs) / median(ours), loadBefore.c_str(), loadAverage().c_str());
  return 0;
}
