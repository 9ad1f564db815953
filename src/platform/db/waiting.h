#pragma once

#include <QString>

#include <chrono>

namespace db {

// Milliseconds of the steady clock, which no change of the workstation's clock moves: what waits and
// re-readings are timed by.
inline qint64 steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A wait longer than this many milliseconds is said on the status line (and the windows drawn meanwhile).
constexpr qint64 kWaitSaid = 250;

// From then on the windows are drawn again at least this often while the step waits (for another
// workstation's hold, the server's answer, the connection opened again): no event is handled meanwhile, so
// no click or timer starts a second step on the connection, and the user sees what is awaited.
constexpr qint64 kDrawEvery = 200;

// The windows drawn through one wait of this thread for the database. A wait inside another (a connection
// opened while the step waits for the database's return) draws them at the outer one's pace. What fails
// while the windows are drawn (a window's painting) is logged and the wait goes on: nothing may leave a
// wait that the engine's own code called.
class DatabaseWait {
public:
    DatabaseWait();
    ~DatabaseWait();
    DatabaseWait(const DatabaseWait&) = delete;
    DatabaseWait& operator=(const DatabaseWait&) = delete;
    // Draws the windows when they are due.
    void keepDrawn() const;
    // The longest the wait may sleep before the windows are due again (a millisecond at least).
    qint64 untilDrawingDue() const;
    // Waits `ms` milliseconds, the windows drawn as they are due.
    void pause(qint64 ms) const;

private:
    // Milliseconds since the outermost wait began.
    qint64 elapsed() const;
    bool m_outer;
};

// Draws the windows when a wait of this thread has lasted `waited` milliseconds (kWaitSaid at least) and
// they were last drawn kDrawEvery milliseconds ago or more: for a wait the engine times itself.
void keepWindowsDrawn(qint64 waited);

// Says `text` on the status line from inside a wait (which draws the windows too).
void sayWhileWaiting(const QString& text, int timeoutMs = 0);

// What the status line says while a step waits for another workstation's work: on the embedded engine for
// the whole file, on the server for part of the database (a row, a table); counted in seconds up to the
// longest wait.
QString waitingStatus(bool part, qint64 second);

// What it says while a COMMIT waits for the database's standby server to confirm it.
QString standbyStatus(qint64 second);

// What it says while a COMMIT is not confirmed yet, waiting neither for another workstation nor for the
// standby (a slow disk or network).
QString unconfirmedStatus(qint64 second);

// What it says when the step gave up waiting.
QString stoppedWaitingStatus(bool part);

// The failure of a statement its caller stopped (see Connection::setWaiting).
extern const QString kStopped;

} // namespace db
