#pragma once
// The terminal that a command line program runs in: its standard streams as the system gives
// them, and the signals that ask the running command to stop.

namespace engine {

// Whether standard error is a terminal that a person watches (a console on Windows), where long
// work shows its progress.
bool standardErrorIsTerminal();

// The width of that terminal in characters; 80 where the system does not say.
int terminalColumns();

// Standard output passes bytes unchanged: no LF becomes CR LF on its way out (Windows).
void makeStandardOutputBinary();

// Ctrl+C and SIGTERM (Ctrl+C and Ctrl+Break on Windows) ask the running command to stop: the
// work polls stopRequested() and ends as the window's Cancel ends it. A second signal of the
// same kind ends the program at once, as it would have without this.

// Installs the handlers; before any work starts.
void catchStopSignals();

// Whether a stop has been asked for.
bool stopRequested();

// The exit code of the stop asked for, 128 plus the signal's number: 130 for an interrupt
// (Ctrl+C, Ctrl+Break), 143 for SIGTERM.
int stopExitCode();

}  // namespace engine
