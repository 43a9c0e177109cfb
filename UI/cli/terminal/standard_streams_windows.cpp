#include <windows.h>
// windows.h first: io.h's functions need its types.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "terminal/standard_streams.h"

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
