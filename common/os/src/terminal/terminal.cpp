#include "os/terminal/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>

namespace engine {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void askToStop(int signal) {
  stopSignal = signal;
}

}  // namespace

bool standardErrorIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

int terminalColumns() {
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80;
  return size.ws_col;
}

void makeStandardOutputBinary() {}

void catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = askToStop;
  sigemptyset(&action.sa_mask);
  // The handler runs once: a second signal does what it does by default.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool stopRequested() {
  return stopSignal != 0;
}

int stopExitCode() {
  return 128 + static_cast<int>(stopSignal);
}

}  // namespace engine
