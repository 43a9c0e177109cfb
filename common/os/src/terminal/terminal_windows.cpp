#include <windows.h>
// windows.h first: io.h's functions need its types.
#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "os/terminal/terminal.h"

namespace engine {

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

bool standardErrorIsTerminal() {
  // A console, not any character device: NUL is one too.
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

int terminalColumns() {
  CONSOLE_SCREEN_BUFFER_INFO console{};
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &console)) return 80;
  return console.srWindow.Right - console.srWindow.Left + 1;
}

void makeStandardOutputBinary() {
  _setmode(_fileno(stdout), _O_BINARY);
}

void catchStopSignals() {
  SetConsoleCtrlHandler(askToStop, TRUE);
}

bool stopRequested() {
  return stopAsked.load();
}

int stopExitCode() {
  return 130;
}

}  // namespace engine
