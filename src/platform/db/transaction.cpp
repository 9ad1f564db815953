// Transactions and the engine's own commands: begin, commit and rollback (nesting as save points), a
// table held for a transaction, a step that waits only briefly for another workstation.

#include "platform/db/connection.h"

#include "platform/db/embeddedsync.h"
#include "platform/db/embeddedwait.h"
#include "platform/db/reconnect.h"
#include "platform/db/transactioncheck.h"

#include <QScopeGuard>
#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace db {

namespace {

std::mutex checksGuard;
std::unordered_map<const Connection*, std::function<void(Connection&)>>& checks() {
    static std::unordered_map<const Connection*, std::function<void(Connection&)>> map;
    return map;
}

} // namespace

void checkEveryTransaction(const Connection& connection, std::function<void(Connection&)> check) {
    const std::lock_guard lock(checksGuard);
    checks()[&connection] = std::move(check);
}

namespace detail {

std::function<void(Connection&)> transactionCheck(const Connection& connection) {
    const std::lock_guard lock(checksGuard);
    const auto it = checks().find(&connection);
    return it == checks().end() ? std::function<void(Connection&)>() : it->second;
}

void forgetTransactionCheck(const Connection& connection) {
    const std::lock_guard lock(checksGuard);
    checks().erase(&connection);
}

} // namespace detail

void Connection::withShortWait(int wait, const std::function<void()>& step) {
    if (m_depth > 0) {
        step();
        return;
    }
    if (m_dialect->engine() == Engine::Sqlite) {
        const ShortFileWait shorter(wait);
        step();
        return;
    }
    Transaction tx(*this);
    command(QStringLiteral("SET LOCAL lock_timeout TO %1").arg(std::max(wait, 1)));
    step();
    tx.commit();
}

void Connection::lockTable(const QString& hospitalTable) {
    if (m_depth == 0)
        throw DbError(QStringLiteral("A table is locked only inside a transaction."));
    if (m_dialect->engine() == Engine::Postgres)
        command(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(m_dialect->backendName(hospitalTable)));
}

void Connection::command(const QString& sql, bool again) {
    refuseWhileWaiting(sql);
    for (bool sent = false;; sent = true) {
        ready(sql);
        QString failure;
        bool ended = false;
        if (m_dialect->engine() == Engine::Postgres ? commandOnServer(sql, failure, ended)
                                                    : commandEmbedded(sql, failure, ended))
            return;
        if (!ended && !gone())
            throw DbError(failure, sql);
        const bool inTransaction = m_depth > 0;
        lose();
        if (inTransaction || m_lost || sent || !again)
            throw lostError(failure, sql, inTransaction);
    }
}

void Connection::begin() {
    // SQLite: the whole file is locked for writing at once, after the file's turn to write came.
    // PostgreSQL: rows are locked as they are written, and the counters' FOR UPDATE makes a read and its
    // increment one step.
    if (m_depth == 0) {
        const bool embedded = m_dialect->engine() == Engine::Sqlite;
        if (embedded)
            takeTheFileTurn();
        try {
            command(embedded ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"), true);
        } catch (...) {
            letGoOfTheFileTurn();
            throw;
        }
        if (const auto check = detail::transactionCheck(*this)) {
            ++m_depth;
            try {
                check(*this);
            } catch (...) {
                try {
                    rollback();
                } catch (...) {
                    // The check's own failure is the one said.
                }
                throw;
            }
            return;
        }
    } else {
        command(QStringLiteral("SAVEPOINT level%1").arg(m_depth));
    }
    ++m_depth;
}

void Connection::commit() {
    if (m_depth == 0)
        throw DbError(QStringLiteral("No transaction is open."));
    // Found gone before the COMMIT is sent: certainly not kept.
    ready(QStringLiteral("COMMIT"));
    // A server ends a transaction in which a statement failed with a rollback, and answers its COMMIT
    // as if all were well: that is told as the failure it is, never as a save.
    if (m_dialect->engine() == Engine::Postgres && failedOnServer()) {
        while (m_depth > 0)
            rollback();
        throw DbError(QStringLiteral("The hospital database undid the whole transaction: one of its statements "
                                     "had failed. Nothing of it was saved."));
    }
    if (m_depth > 1) {
        command(QStringLiteral("RELEASE SAVEPOINT level%1").arg(m_depth - 1));
        --m_depth;
        return;
    }
    QString failure;
    bool ended = false;
    const bool embedded = m_dialect->engine() == Engine::Sqlite;
    if (embedded)
        takeRefusedCommit(); // only this commit's refusal is read below
    bool undecided = false;
    if (embedded ? commitEmbedded(failure, ended) : commitOnServer(failure, ended, undecided)) {
        m_depth = 0;
        letGoOfTheFileTurn();
        return;
    }
    // The server answered the COMMIT and not the mark after it: kept, but whether on the disk is not known.
    if (undecided) {
        m_depth = 0;
        if (ended || gone())
            lose();
        throw unknownOutcome(failure, QStringLiteral("COMMIT"), m_lost);
    }
    // The disk refused the commit's sync, and the file layer could not undo its pages in the file's log
    // either: the transaction is over, not in the database now, but not certainly gone.
    if (embedded && takeRefusedCommit() == RefusedCommit::NotUndone) {
        m_depth = 0;
        letGoOfTheFileTurn();
        if (ended || gone())
            lose();
        throw UndecidedCommit(failure, QStringLiteral("COMMIT"), m_lost);
    }
    if (!ended && !gone())
        throw DbError(failure, QStringLiteral("COMMIT"));
    // The COMMIT went out and its answer never came: the transaction is over, kept or not.
    m_depth = 0;
    letGoOfTheFileTurn();
    lose();
    throw unknownOutcome(failure, QStringLiteral("COMMIT"), m_lost);
}

void Connection::commitLetsGoIfWaitedFor() {
    if (m_depth == 0 || m_dialect->engine() != Engine::Postgres)
        return;
    // Looked at with the COMMIT (commitOnServer()), as late as can be; said with the transaction's next
    // exchange.
    m_markAfterCommit = true;
    executeUnawaited(underWayStatement());
}

void Connection::waitForTheDisk() {
    if (m_dialect->engine() != Engine::Postgres)
        return;
    if (m_depth > 0)
        throw DbError(QStringLiteral("The disk is waited for outside a transaction only."));
    // On a connection opened anew, the mark written there is as good: the log is one for the whole server.
    command(onTheDiskStatement(), true);
}

void Connection::rollback() {
    if (m_depth == 0)
        return;
    --m_depth;
    if (m_depth == 0)
        m_markAfterCommit = false;
    // Writes held for the next exchange are undone by not being sent: every one of them came after the
    // last exchange, which began the level being undone or was inside it.
    m_unawaited.clear();
    // What a statement of the undone part set on the session (the clock getdate() reads) is undone with
    // it: set again by the next statement that needs it.
    m_sessionClock.reset();
    const auto ended = qScopeGuard([this] {
        if (m_depth == 0)
            letGoOfTheFileTurn();
    });
    if (m_transactionLost) {
        // The database undid the whole transaction when the connection went: each level only ends here.
        if (m_depth == 0)
            m_transactionLost = false;
        return;
    }
    try {
        if (m_depth == 0) {
            command(QStringLiteral("ROLLBACK"));
        } else {
            command(QStringLiteral("ROLLBACK TO SAVEPOINT level%1").arg(m_depth));
            command(QStringLiteral("RELEASE SAVEPOINT level%1").arg(m_depth));
        }
    } catch (const DbError& e) {
        if (!e.connectionLost())
            throw;
        // Gone with the connection, which is what a rollback asks.
        if (m_depth == 0)
            m_transactionLost = false;
    }
}

Transaction::~Transaction() {
    if (!m_done) {
        try {
            m_connection.rollback();
        } catch (...) {
            // The connection is gone; SQLite has rolled the transaction back with it.
        }
    }
}

void Transaction::commit() {
    m_connection.commit();
    m_done = true;
}

} // namespace db
