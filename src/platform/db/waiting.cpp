// Waiting for the database: what the status line says while a step waits, the windows drawn meanwhile, a
// long statement's caller asked whether to go on, a statement refused while the connection waits.

#include "platform/db/waiting.h"

#include "platform/db/connection.h"

#include "platform/forms/status.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QThread>

namespace db {

// The shown second is capped at the longest wait, so the count never goes past the maximum it
// states. `part` only inserts "part of " before the database's name.
QString waitingStatus(bool part, qint64 second) {
    return QStringLiteral("Another workstation holds %1the hospital database: waiting for it to finish (%2 of at "
                          "most %3 seconds)…")
        .arg(part ? QStringLiteral("part of ") : QString())
        .arg(qMin(second, qint64(Connection::kLockWaitMs / 1000)))
        .arg(Connection::kLockWaitMs / 1000);
}

QString standbyStatus(qint64 second) {
    return QStringLiteral("The hospital database has not confirmed the step yet: it waits for its standby server "
                          "(%1 seconds)…")
        .arg(second);
}

QString unconfirmedStatus(qint64 second) {
    return QStringLiteral("The hospital database has not confirmed the step yet (%1 seconds)…").arg(second);
}

QString stoppedWaitingStatus(bool part) {
    return QStringLiteral("Another workstation still holds %1the hospital database; the step stopped waiting for it.")
        .arg(part ? QStringLiteral("part of ") : QString());
}

namespace {

// -1 means no wait is open on this thread. The constructor tests this to know whether it is the
// outermost wait.
thread_local qint64 tWaitStart = -1; // the steady millisecond the outermost wait of this thread began
// Starting at -1 makes the first check after kWaitSaid draw at once. sayWhileWaiting stamps it
// too, because showing a status draws the windows.
thread_local qint64 tLastDrawn = -1; // the steady millisecond a wait last drew the windows

void drawNow() {
    // Stamped before drawing, so a drawing that throws is not tried again until kDrawEvery has
    // passed.
    tLastDrawn = steadyMilliseconds();
    try {
        forms::drawWindows();
    } catch (const std::exception& e) {
        qWarning("while waiting for the hospital database: %s", e.what());
    } catch (...) {
        qWarning("while waiting for the hospital database: a failure while drawing the windows");
    }
}

} // namespace

// A wait opened inside another keeps the outer one's start, so elapsed() and the drawing pace
// follow the outer wait. Only the outer wait's destructor clears the start.
DatabaseWait::DatabaseWait() : m_outer(tWaitStart < 0) {
    if (m_outer)
        tWaitStart = steadyMilliseconds();
}

DatabaseWait::~DatabaseWait() {
    if (m_outer)
        tWaitStart = -1;
}

qint64 DatabaseWait::elapsed() const {
    return steadyMilliseconds() - tWaitStart;
}

void DatabaseWait::keepDrawn() const {
    keepWindowsDrawn(elapsed());
}

qint64 DatabaseWait::untilDrawingDue() const {
    const qint64 now = steadyMilliseconds();
    // The next drawing is due at the later of the moment the wait becomes worth saying and a full
    // kDrawEvery after the last drawing. Example: with the start at 1000 and the last drawing at
    // 1300, due is max(1250, 1500) = 1500, and at 1400 this gives 100.
    const qint64 due = qMax(tWaitStart + kWaitSaid, tLastDrawn + kDrawEvery);
    return qMax<qint64>(1, due - now);
}

void DatabaseWait::pause(qint64 ms) const {
    const qint64 until = steadyMilliseconds() + ms;
    // What is left is measured against a fixed deadline, so sleeps that overrun do not lengthen
    // the pause.
    for (qint64 left = ms; left > 0; left = until - steadyMilliseconds()) {
        QThread::msleep(quint64(qMin(left, untilDrawingDue())));
        keepDrawn();
    }
}

void keepWindowsDrawn(qint64 waited) {
    if (waited >= kWaitSaid && steadyMilliseconds() - tLastDrawn >= kDrawEvery)
        drawNow();
}

void sayWhileWaiting(const QString& text, int timeoutMs) {
    tLastDrawn = steadyMilliseconds();
    try {
        forms::showStatus(text, timeoutMs);
    } catch (const std::exception& e) {
        qWarning("while waiting for the hospital database: %s", e.what());
    } catch (...) {
        qWarning("while waiting for the hospital database: a failure while saying so");
    }
}

const QString kStopped = QStringLiteral("Stopped as you asked: the statement was cancelled before it finished.");

bool Connection::isBusyFailure(const QString& engineText) {
    // Matching is by lowercase substring, so any engine text containing "busy" counts as a busy
    // failure.
    const QString t = engineText.toLower();
    for (const char* words : {"database is locked", "database table is locked", "busy", "deadlock detected",
                              "could not serialize", "lock timeout", "canceling statement due to lock timeout"}) {
        if (t.contains(QLatin1String(words)))
            return true;
    }
    return false;
}

bool Connection::isCancelledFailure(const QString& engineText) {
    return engineText.startsWith(kStopped);
}

bool Connection::keepWaiting() {
    // Once the caller has declined, the decision sticks: the callback is not asked again.
    if (m_cancelled)
        return false;
    if (!m_waiting)
        return true;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The callback is asked at most once every 40 wall-clock milliseconds; in between, the wait
    // simply goes on.
    if (now - m_lastWaitMs < 40)
        return true;
    m_lastWaitMs = now;
    m_inWaitCallback = true;
    // Cleared even if the callback throws, so later statements are not refused.
    const auto back = qScopeGuard([this] { m_inWaitCallback = false; });
    if (!m_waiting())
        m_cancelled = true;
    return !m_cancelled;
}

void Connection::refuseWhileWaiting(const QString& sql) const {
    // Statements sent from inside the wait callback are refused.
    if (!m_inWaitCallback)
        return;
    throw DbError(m_inWaitedStatement
                      ? QStringLiteral("The connection is busy reading a report; try again when it is done.")
                      : QStringLiteral("The connection is busy waiting for the hospital database's answer to a "
                                       "step; try again when it is done."),
                  sql);
}

} // namespace db
