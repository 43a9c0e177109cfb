#pragma once
// One engine call that may take minutes (a prime of many thousand bits), made so that the window
// does not look frozen: it keeps repainting and shows a busy cursor, but takes no input and
// cannot be closed until the call returns.

#include <cstdint>
#include <functional>

class QWidget;

// Runs `call` on a worker thread while `window` waits for it, and returns its result. An exception
// thrown by `call` is raised again here, on the calling thread.
int16_t callEngineWhileBusy(QWidget& window, const std::function<int16_t()>& call);
