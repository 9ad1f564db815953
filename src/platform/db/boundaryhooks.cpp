/*
 * Connects database connections to the window boundary's failure handling. joinBoundary records
 * each open connection with the thread it is used in and, on first use, registers describe and
 * snapshot with the forms layer; leaveBoundary drops the record. describe turns a DbError into
 * summary, outcome and details texts. snapshot records the transaction depth of the current
 * thread's connections and returns an undo that rolls each one back to that depth. The list is
 * shared across threads and guarded by one mutex.
 */
#include "platform/db/boundaryhooks.h"

#include "platform/db/connection.h"
#include "platform/db/dbcause.h"
#include "platform/db/dberror.h"
#include "platform/forms/boundary.h"

#include <QList>
#include <QMutex>
#include <QPair>
#include <QThread>

namespace db {

namespace {

// The open connections and the thread each works in. Workstation workers and report runs open theirs
// in threads of their own, so the list is shared and locked.
struct Live {
    Connection* connection;
    QThread* thread;
};

// Function-local statics are built on first use, so no static initialisation order matters.
QMutex& liveLock() {
    static QMutex m;
    return m;
}

QList<Live>& live() {
    static QList<Live> list;
    return list;
}

bool isLive(Connection* c) {
    const QMutexLocker l(&liveLock());
    for (const Live& x : live())
        if (x.connection == c)
            return true;
    return false;
}

bool describe(const std::exception& e, forms::FailureText& text) {
    const auto* error = dynamic_cast<const DbError*>(&e);
    if (!error)
        return false;
    const QString m = error->message();
    const auto has = [&](const char* words) { return m.contains(QLatin1String(words), Qt::CaseInsensitive); };
    // A lost connection is tested first: its message already holds the summary on its first line
    // and the details after it.
    if (error->connectionLost()) {
        // The connection's own words: what became of the work and whether it is open again.
        text.summary = m.section(u'\n', 0, 0);
        text.details = m.section(u'\n', 1);
        if (error->kind() == DbError::Kind::CommitUnknown)
            text.outcome = QStringLiteral("What you typed is still in the window. Look for what this step saves "
                                          "before doing it again; if it is not there, do the step again.");
        if (!error->statement().isEmpty())
            text.details += QStringLiteral("\n\nStatement: ") + error->statement();
        return true;
    }
    const Cause cause = causeOf(m);
    // Closed-connection words are checked before cancellation and cause, so a message holding both
    // is reported as a closed connection.
    if (has("connection is closed") || has("not open") || has("no connection") || has("server closed the connection") ||
        has("terminating connection")) {
        text.summary = QStringLiteral("The connection to the hospital database is closed.");
    } else if (Connection::isCancelledFailure(m)) {
        text.summary = QStringLiteral("Stopped as you asked; nothing was changed.");
    } else if (cause != Cause::Other) {
        const CauseWords words = wordsFor(cause);
        text.summary = cause == Cause::Busy
                           ? QStringLiteral("The hospital database is busy with another workstation's work.")
                           : words.what;
        text.outcome = QStringLiteral("Nothing was saved by this step, and what you typed is still in the window. ") +
                       words.advice;
    } else if (has("control character"))
        text.summary = QStringLiteral("A value holds a control character, which cannot be stored. Type it again "
                                      "without it.");
    else if (has("readonly") || has("read-only") || has("read only"))
        text.summary = QStringLiteral("The hospital database cannot be written to (it is read-only).");
    else
        text.summary = QStringLiteral("The hospital database did not accept this step.");
    // Every branch that does not return above ends with the full message as details, replacing
    // nothing set before.
    text.details = m;
    if (!error->statement().isEmpty())
        text.details += QStringLiteral("\n\nStatement: ") + error->statement();
    return true;
}

// A handler's undo touches only the connections of its own thread: another thread's transaction is
// that thread's work, and rolling it back from here would race with it.
std::function<void()> snapshot() {
    QList<QPair<Connection*, int>> depths;
    {
        const QMutexLocker l(&liveLock());
        for (const Live& x : live())
            if (x.thread == QThread::currentThread())
                depths.append({x.connection, x.connection->transactionDepth()});
    }
    return [depths] {
        for (const auto& [c, depth] : depths) {
            // A connection that left the boundary after the snapshot is skipped without being
            // touched.
            if (!isLive(c))
                continue;
            // Rolls back one level at a time until the recorded depth: depth 1 at the snapshot and
            // 3 now gives two rollbacks, and a depth at or below the recorded one gives none.
            while (c->transactionDepth() > depth)
                c->rollback();
        }
    };
}

void installOnce() {
    // A static local is initialised only once, even when threads race, so each hook is registered
    // once.
    static const bool installed = [] {
        forms::addFailureDescriber(describe);
        forms::addBoundarySnapshot(snapshot);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

void joinBoundary(Connection* connection) {
    installOnce();
    const QMutexLocker l(&liveLock());
    // A connection already listed is moved to the current thread instead of being added again, so
    // the list holds one entry per connection.
    for (Live& x : live())
        if (x.connection == connection) {
            x.thread = QThread::currentThread();
            return;
        }
    live().append({connection, QThread::currentThread()});
}

void leaveBoundary(Connection* connection) {
    const QMutexLocker l(&liveLock());
    // Once removed, the connection is skipped by every pending undo and is no longer rolled back
    // by a new snapshot.
    live().removeIf([&](const Live& x) { return x.connection == connection; });
}

} // namespace db
