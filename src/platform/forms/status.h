#pragma once

#include <QString>
#include <functional>

// The program's status line. Lower layers say there what the user is waiting for (the database connection
// being opened again); the main window shows it in its status bar, and a test may listen instead.
namespace forms {

// Hears a status text and how long it stands (0: until the next one).
using StatusListener = std::function<void(const QString& text, int timeoutMs)>;

// Installs the listener; an empty one removes it. Returns the one it replaces.
StatusListener setStatusListener(StatusListener listener);

// Installs the listener of this thread's status texts alone, heard on this thread: for work done on a thread
// of its own that a window waits for (the hospital's opening beside the log-in), which hands them on to
// that window. An empty one removes it. Returns the one it replaces.
StatusListener setThreadStatusListener(StatusListener listener);

// Says text on the status line, and draws the windows again (the caller is waiting, and no event is handled
// meanwhile). Work of the windows' own thread is shown; other threads' only logged, or heard by the thread's
// own listener where it has one.
void showStatus(const QString& text, int timeoutMs = 0);

// Draws the visible windows now, without handling any event: for a caller that waits (a statement the
// database has not answered yet), so that the windows are not left blank where another stood over them.
void drawWindows();

// Whether this thread draws the program's windows (the one drawWindows() and showStatus() act on).
bool windowsDrawnHere();

} // namespace forms
