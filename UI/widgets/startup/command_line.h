#pragma once
// The program's command line: --help and --version, as desktop programs answer them, Qt's own
// options, and nothing else.

// Before any window system is needed, so that it works from a terminal with no display: answers
// --help and --version on standard output and ends the program, or refuses what neither the
// program nor Qt takes, prints the usage error and ends the program with exit code 1. Qt's
// options (-platform, -display, -style, ...) pass, for the application object to take: which they
// are, Qt's application objects tell by taking them.
void answerCommandLine(int argc, char* argv[]);
