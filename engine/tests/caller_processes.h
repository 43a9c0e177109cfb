#pragma once
// Programs that call the library in a process of their own (a limit, an exit or a fork holds for
// a whole process), run from the tests, each reporting one "name result" line per call.

#include <map>
#include <string>

namespace engine::testing {

struct Outcome {
  int status = 0;                      // as waitpid gives it
  std::map<std::string, int> results;  // by name; the last line of a name counts
  std::string report;                  // every line, for the failure message
};

// Runs the shell command `command` (which should exec its program, so that a signal that ends it
// shows as such) and reads its report from standard output.
Outcome runCaller(const std::string& command);

// The results and how the process ended, for a failure message.
std::string describe(const Outcome& outcome);

// Whether this test runs under a sanitizer; under ThreadSanitizer.
bool sanitized();
bool threadSanitized();

}  // namespace engine::testing
