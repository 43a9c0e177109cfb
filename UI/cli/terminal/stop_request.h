#pragma once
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
