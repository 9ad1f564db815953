// One exchange with the server, awaited with the windows drawn, and the second connection that asks the
// server whether a statement waits for another session's lock: opened at the first second of a wait and
// closed as the exchange ends, so that a workstation holds a second session only while it waits.

#include "platform/db/connection.h"

#include "platform/db/pqlib.h"
#include "platform/db/serverengine.h"
#include "platform/db/servervalues.h"
#include "platform/db/waiting.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <utility>
#include <poll.h>

namespace db {

pg_result* Connection::awaitServer(const std::function<int(PGconn*)>& send, bool waited, bool committing,
                                   ServerStatement* behind, bool* behindDone) {
    if (behindDone)
        *behindDone = false;
    PGconn* handle = m_server;
    while (PGresult* unread = pq().PQgetResult(handle))
        pq().PQclear(unread);
    // The writes held for this exchange (executeUnawaited()) go first, in one pipeline with the statement:
    // their answers are read, in order, before the statement's own.
    const QList<UnawaitedWrite> ahead = std::exchange(m_unawaited, {});
    QList<AnswerAhead> answers;
    const bool pipelined = !ahead.isEmpty() || behind;
    // What could not be sent whole (the connection failed, as its caller then finds) gives no answer; what
    // of it went out is read to its end and dropped, so that the session leaves the pipeline.
    const auto unsent = [&]() -> PGresult* {
        if (pipelined && !pq().PQexitPipelineMode(handle) && pq().PQpipelineSync(handle)) {
            for (int nulls = 0; nulls < 2 * int(answers.size()) + 4 && pq().PQstatus(handle) != CONNECTION_BAD;) {
                PGresult* r = pq().PQgetResult(handle);
                if (!r) {
                    ++nulls;
                    continue;
                }
                const bool synced = pq().PQresultStatus(r) == PGRES_PIPELINE_SYNC;
                pq().PQclear(r);
                if (synced)
                    break;
            }
            pq().PQexitPipelineMode(handle);
        }
        return nullptr;
    };
    if (pipelined && !pq().PQenterPipelineMode(handle))
        return nullptr;
    for (const UnawaitedWrite& write : ahead) {
        if (!sendAhead(write, answers))
            return unsent();
    }
    bool behindPrepared = false;
    if (!send(handle) || (behind && !sendBehind(*behind, behindPrepared)) || (pipelined && !pq().PQpipelineSync(handle)))
        return unsent();
    QElapsedTimer running;
    running.start();
    const DatabaseWait drawing;
    qint64 looked = 0; // the second of the wait the server was last asked what the statement waits for (from 1)
    bool askable = true; // the server answered that question (a probe that fails is not tried again in this wait)
    // The session that asks is the workstation's second, for this wait only: it goes when the exchange ends.
    const auto probeClosed = qScopeGuard([this] { closeLockProbe(); });
    bool said = false; // what the statement waits for was said on the status line
    bool cancelSent = false;
    // The windows are drawn and the status line written while the exchange is under way, and nothing else:
    // a statement of this connection meanwhile (from a window's painting) is refused, and what fails there
    // leaves the exchange to go on.
    const auto aside = [this](const std::function<void()>& act) {
        m_inWaitCallback = true;
        const auto back = qScopeGuard([this] { m_inWaitCallback = false; });
        try {
            act();
        } catch (const std::exception& e) {
            qWarning("while waiting for the hospital database: %s", e.what());
        }
    };
    // Waits until the next answer has come (or the connection failed).
    const auto awaitAnswer = [&] {
        while (pq().PQisBusy(handle)) {
            pollfd p{pq().PQsocket(handle), POLLIN, 0};
            if (p.fd < 0)
                break;
            ::poll(&p, 1, 40);
            if (pq().PQconsumeInput(handle) == 0)
                break;
            if (waited && !cancelSent && !keepWaiting()) {
                if (PGcancel* cancel = pq().PQgetCancel(handle)) {
                    char why[256];
                    pq().PQcancel(cancel, why, int(sizeof why));
                    pq().PQfreeCancel(cancel);
                }
                cancelSent = true;
            }
            const qint64 elapsed = running.elapsed();
            if (elapsed < kWaitSaid || !pq().PQisBusy(handle))
                continue;
            if (elapsed / 1000 + 1 != looked) {
                looked = elapsed / 1000 + 1;
                std::optional<ServerWait> waiting;
                if (askable) {
                    aside([&] { waiting = whatTheStatementWaitsFor(); });
                    askable = waiting.has_value();
                }
                // A COMMIT is said whatever holds it; another statement only when it waits for another session.
                const ServerWait what = waiting.value_or(ServerWait::Nothing);
                const QString text = what == ServerWait::Lock      ? waitingStatus(true, looked)
                                     : what == ServerWait::Standby ? standbyStatus(looked)
                                     : committing                  ? unconfirmedStatus(looked)
                                                                   : QString();
                if (!text.isEmpty()) {
                    said = true;
                    aside([&] { sayWhileWaiting(text, 1500); }); // draws the windows too
                    continue;
                }
            }
            // A report's caller keeps its windows drawn itself.
            if (!waited)
                aside([&] { drawing.keepDrawn(); });
        }
    };
    // One statement's answer: its last result (null when none came).
    const auto readAnswer = [&] {
        PGresult* last = nullptr;
        for (;;) {
            awaitAnswer();
            PGresult* r = pq().PQgetResult(handle);
            if (!r)
                break;
            if (last)
                pq().PQclear(last);
            last = r;
            // A pipeline's sync point ends its answers; so does a connection that failed.
            if (pq().PQresultStatus(r) == PGRES_PIPELINE_SYNC || pq().PQstatus(handle) == CONNECTION_BAD)
                break;
        }
        return last;
    };
    // The held writes' answers: the first that failed is kept (those after it did not run).
    PGresult* failed = nullptr;
    const UnawaitedWrite* failedWrite = nullptr;
    for (const AnswerAhead& answer : std::as_const(answers)) {
        PGresult* r = readAnswer();
        const ExecStatusType status = r ? pq().PQresultStatus(r) : PGRES_FATAL_ERROR;
        ServerStatement& statement = *answer.write->statement;
        if (answer.prepare && status != PGRES_COMMAND_OK && !statement.prepared.isEmpty()) {
            statement.prepared.clear();
            --m_preparedOnServer;
        }
        if (!failed && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_PIPELINE_ABORTED) {
            preparedStatementLost(statement, r);
            failed = r;
            failedWrite = answer.write;
        } else if (r) {
            if (answer.write->rows && !answer.prepare && status == PGRES_TUPLES_OK) {
                ServerStatement& s = *answer.write->statement;
                const QStringList columns = serverColumns(Answer{nullptr, r, &s}, answer.write->sql);
                QList<QVariantList> rows;
                readServerRows(r, int(columns.size()), rows);
                answer.write->rows->m_rows = Recordset(columns, rows);
            }
            pq().PQclear(r);
        }
        if (pq().PQstatus(handle) == CONNECTION_BAD)
            break;
    }
    PGresult* last = pq().PQstatus(handle) == CONNECTION_BAD && pipelined ? nullptr : readAnswer();
    // The statement behind: its answer, then the end of the exchange, by which the server has committed its
    // transaction (an error at that commit comes before the end).
    bool behindRan = false;
    if (behindPrepared && pq().PQstatus(handle) != CONNECTION_BAD) {
        PGresult* r = readAnswer();
        if (!r || pq().PQresultStatus(r) != PGRES_COMMAND_OK) {
            behind->prepared.clear();
            --m_preparedOnServer;
        }
        if (r)
            pq().PQclear(r);
    }
    if (behind && pq().PQstatus(handle) != CONNECTION_BAD) {
        if (PGresult* r = readAnswer()) {
            const ExecStatusType status = pq().PQresultStatus(r);
            behindRan = status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
            if (!behindRan)
                preparedStatementLost(*behind, r);
            pq().PQclear(r);
        }
    }
    if (pipelined) {
        while (pq().PQstatus(handle) != CONNECTION_BAD) {
            PGresult* r = readAnswer();
            if (!r)
                break;
            const ExecStatusType status = pq().PQresultStatus(r);
            pq().PQclear(r);
            if (status == PGRES_PIPELINE_SYNC) {
                if (behindDone)
                    *behindDone = behindRan;
                break;
            }
            behindRan = false;
        }
        pq().PQexitPipelineMode(handle);
    }
    if (behindDone && pq().PQstatus(handle) == CONNECTION_BAD)
        *behindDone = false;
    const PGresult* ending = failed ? failed : last;
    if (said) {
        // The line is cleared once the wait is over, or says that the server gave up waiting.
        const char* state = ending ? pq().PQresultErrorField(ending, PG_DIAG_SQLSTATE) : nullptr;
        const bool gaveUp = state && qstrcmp(state, "55P03") == 0;
        aside([gaveUp] { sayWhileWaiting(gaveUp ? stoppedWaitingStatus(true) : QString(), gaveUp ? 5000 : 0); });
    }
    if (failed) {
        // A held write failed, and the statement after it did not run: the write's failure is the
        // exchange's, told as its own statement would have told it. A connection that went with it is told
        // by the caller, as for any statement that lost it.
        if (last)
            pq().PQclear(last);
        if (serverEnded(handle, failed)) {
            pq().PQclear(failed);
            return nullptr;
        }
        const QString text = serverFailure(handle, failed);
        const QString sql = failedWrite->sql;
        pq().PQclear(failed);
        throw DbError(text, sql);
    }
    return last;
}

std::optional<Connection::ServerWait> Connection::whatTheStatementWaitsFor() {
    if (m_sessionPid == 0)
        return std::nullopt;
    // A probe found gone (its server restarted since it was opened) is opened anew, once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool fresh = !m_lockProbe;
        if (!m_lockProbe) {
            QString error;
            m_lockProbe = connectToServer(2, error);
            if (!m_lockProbe) {
                qWarning("could not ask %s what a statement waits for: %s", qPrintable(m_file), qPrintable(error));
                return std::nullopt;
            }
        }
        bool gone = false;
        if (const std::optional<ServerWait> answer = askTheProbe(gone))
            return answer;
        closeLockProbe(); // opened again by the next question
        if (!gone || fresh)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Connection::ServerWait> Connection::askTheProbe(bool& gone) {
    // Asked without waiting long for the answer: a server that does not answer the probe at once is not
    // waited for a second time in the same wait. A statement waits for another session's lock when the
    // server names a session that blocks it, for the standby when its COMMIT waits for a standby server
    // to confirm it.
    constexpr qint64 kProbeWait = 1000;
    PGconn* probe = m_lockProbe;
    const QByteArray pid = QByteArray::number(m_sessionPid);
    const char* values[] = {pid.constData()};
    bool answered = pq().PQsendQueryParams(probe,
                                           "SELECT cardinality(pg_blocking_pids($1)) > 0, COALESCE((SELECT "
                                           "wait_event = 'SyncRep' FROM pg_stat_get_activity($1)), false)",
                                           1, nullptr, values, nullptr, nullptr, 0) != 0;
    QElapsedTimer asked;
    asked.start();
    const DatabaseWait asking; // the statement's own wait goes on meanwhile
    while (answered && pq().PQisBusy(probe)) {
        pollfd p{pq().PQsocket(probe), POLLIN, 0};
        const qint64 left = kProbeWait - asked.elapsed();
        const int ready = p.fd >= 0 && left > 0 ? ::poll(&p, 1, int(qMin(left, asking.untilDrawingDue()))) : -1;
        answered = ready == 0 || (ready > 0 && pq().PQconsumeInput(probe) != 0);
        asking.keepDrawn();
    }
    ServerWait waits = ServerWait::Nothing;
    if (answered) {
        answered = false;
        while (PGresult* r = pq().PQgetResult(probe)) {
            if (pq().PQresultStatus(r) == PGRES_TUPLES_OK && pq().PQntuples(r) == 1) {
                waits = pq().PQgetvalue(r, 0, 0)[0] == 't'   ? ServerWait::Lock
                        : pq().PQgetvalue(r, 0, 1)[0] == 't' ? ServerWait::Standby
                                                             : ServerWait::Nothing;
                answered = true;
            }
            pq().PQclear(r);
        }
    }
    gone = pq().PQstatus(probe) == CONNECTION_BAD;
    if (!answered)
        return std::nullopt;
    return waits;
}

void Connection::closeLockProbe() {
    if (m_lockProbe)
        pq().PQfinish(m_lockProbe);
    m_lockProbe = nullptr;
}

} // namespace db
