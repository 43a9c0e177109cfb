#pragma once
// What long work hands to the window's thread while it runs: the widgets are touched there only.

#include <functional>

class QObject;

// Runs `call` on the thread of `object` and returns once it has run; raises here what `call`
// raised. On that thread it is a plain call; from a worker it waits for that thread's event loop
// (the one runLongWork waits in) to run it.
void callOnThreadOf(QObject& object, const std::function<void()>& call);
