#pragma once
// The program's command line: --help and --version, as desktop programs answer them, Qt's own
// window-system options, and nothing else.

// Before any window system is needed, so that it works from a terminal with no display: answers
// --help and --version on standard output and ends the program, or refuses what the program does
// not take, prints the usage error and ends the program with exit code 1. Qt's window-system
// options (-platform, -display, -style, ...) pass, for the application object to take.
void answerCommandLine(int argc, char* argv[]);
