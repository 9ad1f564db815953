#pragma once

#include <functional>
#include <future>

// Work the start-up needs a little later (a driver and its libraries loaded while the log-in dialog is up),
// done on a thread of its own so that it goes on beside the main thread's work instead of before it.
// Whoever needs its result waits for it with the handle. The application (any, a test's plain one too)
// waits for all of it as its end begins, since such work may use what the application holds (its plugin
// paths) and the statics the program's end takes down; work started with no application is waited for at
// the program's end.
namespace forms {

// Starts the work; without a thread to spare, does it at once. What it throws is kept in the handle.
std::shared_future<void> ahead(std::function<void()> work);

// Waits for every work started ahead.
void finishAhead();

} // namespace forms
