// A connection found gone: what it held is dropped, it is opened again (at once, then with growing
// pauses), and the step in hand is told what the loss meant for its work.

#include "platform/db/connection.h"

#include "platform/db/embeddedsync.h"
#include "platform/db/reconnect.h"
#include "platform/db/serverengine.h"
#include "platform/db/sqlscanner.h"
#include "platform/db/waiting.h"

#include <QElapsedTimer>
#include <QScopeGuard>

namespace db {

namespace {

// Opening a lost connection again: the first try at once, then after pauses growing to two seconds, for
// about half a minute in all: a server that crashed and was started again is back within it (its recovery
// alone takes seconds), and the step in hand then goes on. The windows are drawn throughout, the status line
// saying which try the step waits for; no event is handled meanwhile.
constexpr int kReopenPauses[] = {0, 250, 500, 1000, 2000};
constexpr int kReopenLongestPause = 2000;
constexpr int kReopenWait = 30000;
constexpr int kReopenTries = [] {
    int tries = 0;
    for (int waited = 0; waited + kReopenLongestPause <= kReopenWait; ++tries)
        waited += tries < int(std::size(kReopenPauses)) ? kReopenPauses[tries] : kReopenLongestPause;
    return tries;
}();
int reopenPause(int attempt) {
    return attempt < int(std::size(kReopenPauses)) ? kReopenPauses[attempt] : kReopenLongestPause;
}

// A poll's re-opening: one try, done within a blink, and while the database stays away at most one every
// few seconds (a server that does not answer at all would otherwise hold the windows each time).
constexpr qint64 kPollReopenWait = 500;
constexpr qint64 kPollReopenEvery = 5000;

} // namespace

bool onlyReads(const QString& sql) {
    for (const sql::Token& t : sql::scan(sql)) {
        if (t.isCode())
            return t.isWord(u"SELECT");
    }
    return false;
}

DbError unknownOutcome(const QString& engineText, const QString& sql, bool stillAway) {
    QString text = QStringLiteral("The connection to the hospital database was lost as the change was being "
                                  "committed: whether it was kept cannot be told until the data is looked at.");
    text += stillAway ? QStringLiteral(" The database does not answer yet; the next step tries again.")
                      : QStringLiteral(" The connection is open again.");
    return DbError(text + u'\n' + engineText, sql, DbError::Kind::CommitUnknown);
}

namespace {

QString undecidedText(const QString& engineText, bool stillAway) {
    QString text = QStringLiteral("The disk that holds the hospital database failed as the change was being "
                                  "committed, and what had been written of it could not be undone: the change is not "
                                  "in the database now, but may be found there once the database is opened again "
                                  "after a stop, until the next change is saved. Whether it was kept cannot be told "
                                  "yet.");
    text += stillAway ? QStringLiteral(" The database does not answer yet; the next step tries again.")
                      : QStringLiteral(" The connection is open again.");
    return text + u'\n' + engineText;
}

} // namespace

UndecidedCommit::UndecidedCommit(const QString& engineText, const QString& sql, bool stillAway)
    : DbError(undecidedText(engineText, stillAway), sql, Kind::CommitUnknown) {}

bool Connection::gone() {
    return m_dialect->engine() == Engine::Postgres ? serverGone() : embeddedGone();
}

void Connection::lose() {
    qWarning("the connection to %s was lost", qPrintable(m_file));
    // The probe that asks what a statement waits for went with the server's session as often as not: it is
    // opened anew by the next wait.
    closeLockProbe();
    // Writes held for the next exchange went with the transaction.
    m_unawaited.clear();
    m_lostReason = QStringLiteral("The server ended the session.");
    m_lost = true;
    m_stayedAway = false;
    if (m_depth > 0)
        m_transactionLost = true;
    try {
        reopen();
    } catch (const DbError&) {
        // Still away: the next statement tries again.
    }
}

void Connection::asPoll(const std::function<void()>& step) {
    const bool outer = !m_polling;
    m_polling = true;
    const auto back = qScopeGuard([this, outer] {
        if (outer)
            m_polling = false;
    });
    step();
}

void Connection::reopen() {
    // A poll leaves the half minute of tries to the user's next step.
    const bool brief = m_polling;
    if (brief) {
        const qint64 now = steadyMilliseconds();
        if (m_pollReopenedAt >= 0 && now - m_pollReopenedAt < kPollReopenEvery)
            throw lostError(m_lostReason, {}, m_depth > 0);
        m_pollReopenedAt = now;
    }
    const int tries = brief || m_stayedAway ? 1 : kReopenTries;
    const qint64 oldPid = m_sessionPid;
    const QString oldStart = m_sessionStart;
    QString error;
    QElapsedTimer waited;
    waited.start();
    const DatabaseWait drawn;
    for (int i = 0; i < tries; ++i) {
        // Tries that each wait for a server that does not answer at all stop at the same half minute.
        if (i > 0 && waited.elapsed() + reopenPause(i) > kReopenWait + kReopenLongestPause)
            break;
        if (tries > 1)
            sayWhileWaiting(QStringLiteral("The connection to the hospital database was lost. Opening it again "
                                           "(try %1 of %2)…")
                                .arg(i + 1)
                                .arg(tries));
        if (tries > 1 && reopenPause(i) > 0)
            drawn.pause(reopenPause(i));
        dropStatements();
        if (!openEngine(5, error, brief ? kPollReopenWait : 0))
            continue;
        try {
            setUp();
            if (m_dialect->engine() == Engine::Postgres && oldPid != 0)
                awaitEndOfSession(oldPid, oldStart, brief ? kPollReopenWait : 0);
        } catch (const DbError& e) {
            error = e.message();
            continue;
        }
        m_lost = false;
        m_stayedAway = false;
        m_pollReopenedAt = -1;
        qWarning("the connection to %s is open again", qPrintable(m_file));
        sayWhileWaiting(QStringLiteral("The connection to the hospital database is open again."), 10000);
        return;
    }
    m_lostReason = error;
    if (!brief) {
        m_stayedAway = true;
        sayWhileWaiting(QStringLiteral("The hospital database does not answer. The next step tries again."));
    }
    throw lostError(error, {}, m_depth > 0);
}

void Connection::awaitEndOfSession(qint64 pid, const QString& started, qint64 withinMs) {
    // The old session's server process may outlive the connection (a network that failed rather than a
    // server that stopped). It is this workstation's own: waited for, then ended, so that its transaction
    // is decided and its locks are free before anything is done again.
    const QByteArray process = QByteArray::number(pid);
    const QByteArray start = started.toUtf8();
    const auto stillThere = [&] {
        const char* values[] = {process.constData(), start.constData()};
        const ServerResult r(pq().PQexecParams(m_server,
                                               "SELECT COUNT(*) FROM pg_stat_get_activity($1) "
                                               "WHERE CAST(backend_start AS text) = $2",
                                               2, nullptr, values, nullptr, nullptr, 0),
                             pq().PQclear);
        if (!r || pq().PQresultStatus(r.get()) != PGRES_TUPLES_OK || pq().PQntuples(r.get()) != 1)
            throw DbError(serverFailure(m_server, r.get()), QStringLiteral("the lost session's end"));
        return QByteArrayView(pq().PQgetvalue(r.get(), 0, 0)).toInt() > 0;
    };
    QElapsedTimer waited;
    waited.start();
    const DatabaseWait drawn;
    bool ended = false;
    while (stillThere()) {
        if (!ended && waited.elapsed() > 5000) {
            const char* values[] = {process.constData()};
            pq().PQclear(pq().PQexecParams(m_server, "SELECT pg_terminate_backend($1)", 1, nullptr, values, nullptr,
                                           nullptr, 0));
            ended = true;
        }
        if (waited.elapsed() > (withinMs > 0 ? withinMs : 15000))
            throw DbError(QStringLiteral("The session the lost connection had is still running on the server."));
        drawn.pause(20);
    }
}

DbError Connection::lostError(const QString& engineText, const QString& sql, bool inTransaction) const {
    QString text = inTransaction ? QStringLiteral("The connection to the hospital database was lost, and the database "
                                                  "undid the transaction that was open: nothing of it was kept.")
                                 : QStringLiteral("The connection to the hospital database was lost.");
    text += m_lost ? QStringLiteral(" The database does not answer yet; the next step tries again.")
                   : QStringLiteral(" The connection is open again.");
    return DbError(text + u'\n' + engineText, sql, DbError::Kind::ConnectionLost);
}

void Connection::ready(const QString& sql) {
    if (!isOpen())
        throw DbError(QStringLiteral("The connection is closed."), sql);
    if (m_transactionLost)
        throw lostError(QStringLiteral("The transaction's statements are refused until it is rolled back."), sql, true);
    if (m_waitingForFirstStatement) {
        try {
            start();
        } catch (const DbError& e) {
            throw DbError(e.message(), sql, e.kind());
        }
        return;
    }
    // A server that went away since the last statement has closed the session's socket, which a read that
    // does not wait shows: the statement is then never sent on it.
    if (!m_lost && m_dialect->engine() == Engine::Postgres && m_server) {
        if (gone()) {
            const bool inTransaction = m_depth > 0;
            lose();
            if (inTransaction || m_lost)
                throw lostError(m_lostReason, sql, inTransaction);
        }
    }
    if (m_lost)
        reopen();
}

} // namespace db
