/*
 * Runs a client program through popen, turns its output into named results, and words them with
 * the wait status for a failure message. Two predicates tell from compile-time macros which
 * sanitizer this test itself was built with.
 */
#include "caller_processes.h"

#include <sys/wait.h>

#include <cstdio>
#include <sstream>

namespace engine::testing {

Outcome runCaller(const std::string& command) {
  Outcome outcome;
  FILE* child = ::popen(command.c_str(), "r");
  if (child == nullptr) return outcome;
  char line[256];
  while (std::fgets(line, sizeof line, child) != nullptr) {
    outcome.report += line;
    std::istringstream fields(line);
    std::string name;
    int result = 0;
    // Counts only where a word and then an integer parse: "encryptmsg 0" sets encryptmsg to 0,
    // while other output stays in the report alone.
    if (fields >> name >> result) outcome.results[name] = result;
  }
  // Closed only after reading to the end, since a child still writing could be ended by SIGPIPE;
  // pclose waits for it.
  outcome.status = ::pclose(child);
  return outcome;
}

std::string describe(const Outcome& outcome) {
  std::ostringstream text;
  if (WIFSIGNALED(outcome.status)) text << "killed by signal " << WTERMSIG(outcome.status) << "; ";
  if (WIFEXITED(outcome.status)) text << "exit status " << WEXITSTATUS(outcome.status) << "; ";
  for (const auto& [name, result] : outcome.results) text << name << "=" << result << " ";
  return text.str();
}

bool sanitized() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  return true;
#endif
#endif
  return false;
}

bool threadSanitized() {
#if defined(__SANITIZE_THREAD__)
  return true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
  return true;
#endif
#endif
  return false;
}

}  // namespace engine::testing
