/*
 * Asks POSIX about standard error and leaves standard output alone, since text mode translates
 * nothing there.
 */
#include "terminal/standard_streams.h"

#include <sys/ioctl.h>
#include <unistd.h>

bool standardErrorIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

int terminalColumns() {
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80;
  return size.ws_col;
}

void makeStandardOutputBinary() {}
