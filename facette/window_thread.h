// The ordered channel to the window thread (Qt's main thread). Any thread may hand a closure to
// PostToWindowThread; the window thread runs the closures one by one in the order they were posted,
// each from its own event, so a closure that opens a modal loop does not hold up the ones after it.
#pragma once

#include <functional>

namespace DUI {

// Queues `task` for the window thread. Returns false (and drops it) when no application exists.
bool PostToWindowThread(std::function<void()> task);

// True on the thread that runs the windows.
bool IsWindowThread();

// Number of closures posted and not yet started (for tests and diagnostics).
int PendingWindowTasks();

}  // namespace DUI
