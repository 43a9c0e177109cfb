#pragma once
// The program's standard streams as the system gives them.

// Whether standard error is a terminal that a person watches (a console on Windows), where long
// work shows its progress.
bool standardErrorIsTerminal();

// The width of that terminal in characters; 80 where the system does not say.
int terminalColumns();

// Standard output passes bytes unchanged: no LF becomes CR LF on its way out (Windows).
void makeStandardOutputBinary();
