#include <windows.h>

#include <atomic>
#include <cstdlib>

#include "terminal/stop_request.h"

namespace {

std::atomic<bool> stopAsked{false};

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI askToStop(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  // A second Ctrl+C ends the program at once, with the code a first one ends it with.
  if (stopAsked.exchange(true)) std::_Exit(stopExitCode());
  return TRUE;
}

}  // namespace

void catchStopSignals() {
  SetConsoleCtrlHandler(askToStop, TRUE);
}

bool stopRequested() {
  return stopAsked.load();
}

int stopExitCode() {
  return 130;
}
