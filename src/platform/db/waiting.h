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

// What the status line says while a step waits for another workstation's work: on the embedded engine for
// the whole file, on the server for part of the database (a row, a table); counted in seconds up to the
// longest wait.
QString waitingStatus(bool part, qint64 second);

// What it says while a COMMIT waits for the database's standby server to confirm it.
QString standbyStatus(qint64 second);

// What it says when the step gave up waiting.
QString stoppedWaitingStatus(bool part);

// The failure of a statement its caller stopped (see Connection::setWaiting).
extern const QString kStopped;

} // namespace db
