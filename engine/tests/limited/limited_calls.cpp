// A process that calls every entry point under a limit that it sets on itself first, for the test
// that the engine never ends its caller's process (resource_limits_test.cpp):
//   engine_limited_calls threads FOLDER     one process or thread for the user (as nobody for
//                                           root, who is not held to the limit)
//   engine_limited_calls memory MB FOLDER   address space of the size now plus MB
// FOLDER holds e.txt, d.txt, n.txt and pq.txt; the results go to standard output, one
// "name result" line per call. Exit status 0 once every call has returned, 100 when the limit
// cannot be set.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "encryptdecrypt.h"

namespace {

constexpr uid_t nobody = 65534;

bool limitThreads() {
  if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) return false;
  const struct rlimit one { 1, 1 };
  return ::setrlimit(RLIMIT_NPROC, &one) == 0;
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

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc > 1 ? argv[1] : "";
  const bool threads = kind == "threads" && argc == 3;
  const bool memory = kind == "memory" && argc == 4;
  if (!threads && !memory) return 2;
  const std::string folder = argv[argc - 1];
  if (threads ? !limitThreads() : !limitMemory(std::atol(argv[2]))) return 100;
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
