#include "terminal/stop_request.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void askToStop(int signal) {
  stopSignal = signal;
}

}  // namespace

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
