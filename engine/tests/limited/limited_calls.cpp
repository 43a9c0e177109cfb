// A process that calls every entry point under a limit that it sets on itself first, for the test
// that the engine never ends its caller's process (resource_limits_test.cpp):
//   engine_limited_calls threads [K] FOLDER K processes or threads for the user, 1 unless
//                                           given (as nobody for root, who is not held to the
//                                           limit)
//   engine_limited_calls memory MB FOLDER   address space of the size now plus MB
//   engine_limited_calls allocations FOLDER every call again and again, with operator new failing
//                                           from its k-th allocation on (and then at the k-th
//                                           only), k = 0, 1, ... until a call needs no more,
//                                           and whether each such failure was described
// FOLDER holds e.txt, d.txt, n.txt and pq.txt; the results go to standard output, one
// "name result" line per call. Exit status 0 once every call has returned, 100 when the limit
// cannot be set.

#include <sys/resource.h>
#include <unistd.h>

#include <unistd.h>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "encryptdecrypt.h"

namespace {

constexpr uid_t nobody = 65534;

// For "allocations": the allocations still to succeed before they fail (none fail while negative).
std::atomic<long> allocationsLeft{-1};
std::atomic<bool> failOnlyOnce{false};
std::atomic<long> failedAllocations{0};

}  // namespace

// Every operator new of the process, the engine's and its standard library's included.
void* operator new(std::size_t size) {
  long left = allocationsLeft.load();
  while (left > 0 && !allocationsLeft.compare_exchange_weak(left, left - 1)) {
  }
  if (left == 0) {
    ++failedAllocations;
    if (failOnlyOnce) allocationsLeft = -1;
    throw std::bad_alloc();
  }
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size) {
  return ::operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
  return ::operator new(size, nothrow);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

namespace {

bool limitThreads(rlim_t count) {
  if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) return false;
  const struct rlimit limit { count, count };
  return ::setrlimit(RLIMIT_NPROC, &limit) == 0;
}

// The size of the address space now, from /proc/self/statm (in pages).
bool limitMemory(long extraMegabytes) {
  std::ifstream statm("/proc/self/statm");
  unsigned long long pages = 0;
  if (!(statm >> pages)) return false;
  const auto bytes = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) +
                     static_cast<rlim_t>(extraMegabytes) * 1024 * 1024;
  const struct rlimit limit { bytes, bytes };
  return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

void report(const char* name, int result) {
  std::printf("%s %d\n", name, result);
  std::fflush(stdout);
}

// Calls `call` with the k-th allocation failing, for k = 0, 1, ... until one needs no more, in
// both ways; reports how many it took, and as "name-undescribed" how many of the calls that an
// allocation failed and that gave another result than the call that needed no more did not
// describe their failure as memory that ran out.
void callWhileAllocationsFail(const char* name, const std::function<int()>& call) {
  long k = 0;
  int undescribed = 0;
  for (const bool once : {false, true}) {
    // Each call cut short: its result, and whether it said that memory ran out.
    std::vector<std::pair<int, bool>> cutShort;
    for (k = 0;; ++k) {
      failedAllocations = 0;
      failOnlyOnce = once;
      allocationsLeft = k;
      const int result = call();
      allocationsLeft = -1;
      if (failedAllocations == 0) {
        for (const auto& [shortResult, saidSo] : cutShort) {
          if (shortResult != result && !saidSo) ++undescribed;
        }
        break;
      }
      std::array<char, 64> description{};
      lastfailure(description.data(), static_cast<int16_t>(description.size()));
      cutShort.emplace_back(
          result, std::string_view(description.data()) == "The engine ran out of memory.");
    }
  }
  report(name, static_cast<int>(k));
  report((std::string(name) + "-undescribed").c_str(), undescribed);
}

int allocationsFailing(const std::string& folder) {
  const std::string e = folder + "/e.txt", d = folder + "/d.txt", n = folder + "/n.txt",
                    pq = folder + "/pq.txt", cipher = folder + "/cipher.txt";
  // Key files written through a symbolic link too.
  const std::string nLink = folder + "/n-link.txt", dLink = folder + "/d-link.txt";
  if (::symlink("n-out.txt", nLink.c_str()) != 0 || ::symlink("d-out.txt", dLink.c_str()) != 0) {
    return 100;
  }
  callWhileAllocationsFail("calcn", [&] { return calcn(pq.c_str(), nLink.c_str()); });
  callWhileAllocationsFail("calcdfrome",
                           [&] { return calcdfrome(pq.c_str(), e.c_str(), dLink.c_str()); });
  const std::string prime = folder + "/prime.txt";
  callWhileAllocationsFail("findprime", [&] { return findprime(64, prime.c_str()); });
  callWhileAllocationsFail("encryptmsg",
                           [&] { return encryptmsg(65, e.c_str(), n.c_str(), cipher.c_str()); });
  callWhileAllocationsFail("putenter", [&] { return putenter(cipher.c_str()); });
  callWhileAllocationsFail("decryptmsg", [&] { return decryptmsg("2", d.c_str(), n.c_str()); });
  callWhileAllocationsFail("releasefiles", [] { return releasefiles(); });
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc > 1 ? argv[1] : "";
  const bool threads = kind == "threads" && (argc == 3 || argc == 4);
  const bool memory = kind == "memory" && argc == 4;
  if (kind == "allocations" && argc == 3) return allocationsFailing(argv[2]);
  if (!threads && !memory) return 2;
  const std::string folder = argv[argc - 1];
  const bool limited = threads ? limitThreads(argc == 4 ? std::strtoul(argv[2], nullptr, 10) : 1)
                               : limitMemory(std::atol(argv[2]));
  if (!limited) return 100;
  const std::string e = folder + "/e.txt", d = folder + "/d.txt", n = folder + "/n.txt",
                    pq = folder + "/pq.txt", cipher = folder + "/cipher.txt";
  report("calcn", calcn(pq.c_str(), (folder + "/n-out.txt").c_str()));
  report("encryptmsg", encryptmsg(65, e.c_str(), n.c_str(), cipher.c_str()));
  report("putenter", putenter(cipher.c_str()));
  std::ifstream written(cipher);
  std::string token;
  std::getline(written, token, '+');
  report("decryptmsg", decryptmsg(token.c_str(), d.c_str(), n.c_str()));
  report("calcdfrome", calcdfrome(pq.c_str(), e.c_str(), (folder + "/d-out.txt").c_str()));
  report("findprime", findprime(256, (folder + "/prime.txt").c_str()));
  report("releasefiles", releasefiles());
  return 0;
}
