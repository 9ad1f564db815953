// The statements a connection keeps: the embedded engine's prepared statements, and the server's statements
// prepared on its session once they run a second time, with the names of their answers' columns.

#include "platform/db/connection.h"

#include "platform/db/pqlib.h"
#include "platform/db/servervalues.h"

#include <utility>

namespace db {

namespace {

// How many prepared statements a connection keeps (the embedded engine's, or on the server's session).
constexpr qsizetype kKeptStatements = 400;

} // namespace

std::shared_ptr<Connection::Prepared> Connection::keptStatement(const QString& sql, int values) {
    // The server's statements are kept apart (serverStatement, runOnServer).
    if (m_dialect->engine() != Engine::Sqlite)
        return nullptr;
    auto it = m_kept.find(sql);
    if (it == m_kept.end()) {
        // The program's statements are a few hundred texts; one built with its values inside would
        // otherwise grow the store without end. A statement still reading (a server function's caller)
        // stays.
        if (m_kept.size() >= kKeptStatements)
            m_kept.removeIf([](const auto& kept) { return !kept.value()->inUse; });
        auto p = std::make_shared<Prepared>();
        p->translated = m_dialect->translate(sql);
        p->query = QSqlQuery(m_db);
        p->query.setForwardOnly(true);
        if (!p->query.prepare(p->translated))
            return nullptr; // prepared again by the caller, which reports the engine's words
        p->values = values;
        it = m_kept.insert(sql, p);
    }
    const std::shared_ptr<Prepared>& p = it.value();
    // A server function's statement inside a run of the same text, or values that do not fit: such a run
    // gets its own statement (a kept one would keep the values of its last run past those given).
    if (p->inUse || p->values != values)
        return nullptr;
    p->inUse = true;
    return p;
}

void Connection::dropStatements() {
    for (const std::shared_ptr<Prepared>& p : std::as_const(m_kept))
        p->query = QSqlQuery();
    m_kept.clear();
    // A server's prepared statements end with its session.
    forgetServerStatements();
}

Connection::ServerStatement& Connection::serverStatement(const QString& sql) {
    auto it = m_serverStatements.find(sql);
    if (it != m_serverStatements.end())
        return *it.value();
    // The program's statements are a few hundred texts; one built with its values inside would otherwise
    // grow the store without end. Those prepared on the session stay (they are as many at most).
    if (m_serverStatements.size() >= kKeptStatements)
        m_serverStatements.removeIf([](const auto& kept) { return kept.value()->prepared.isEmpty(); });
    auto s = std::make_shared<ServerStatement>();
    s->translated = m_dialect->translate(sql);
    s->text = numberedMarkers(s->translated);
    return *m_serverStatements.insert(sql, std::move(s)).value();
}

pg_result* Connection::runOnServer(ServerStatement& statement, const char* const* values, const int* lengths,
                                   const int* formats, int count) {
    // A text the session runs a second time is prepared there: parsed once, and planned once where the
    // server finds a plan for any values as good as one made for the values given (it plans the first
    // five runs for their values, then compares; the query-plan test checks that those plans keep to
    // the indexes). A text run once (most of the start-up's) costs no exchange more.
    ++statement.runs;
    if (statement.prepared.isEmpty() && statement.runs > 1 && m_preparedOnServer < kKeptStatements) {
        const QByteArray name = "pulmo_" + QByteArray::number(++m_statementNames);
        PGresult* made = awaitServer([&](PGconn* h) {
            return pq().PQsendPrepare(h, name.constData(), statement.text.constData(), count, nullptr);
        });
        if (!made || pq().PQresultStatus(made) != PGRES_COMMAND_OK)
            return made; // the statement's own failure, or the connection's
        pq().PQclear(made);
        statement.prepared = name;
        ++m_preparedOnServer;
    }
    // The setting that has the statement planned for its values (openPlannedForTheValues()) goes just before
    // it, in its exchange.
    if (m_planForTheValues) {
        const QString setting = m_planForTheValues->translated;
        m_unawaited.append({setting, {}, std::exchange(m_planForTheValues, nullptr), nullptr});
    }
    // A statement the caller waits on (run() marks it) has its progress shown and can be stopped, whether
    // it goes out on its own or by its prepared name.
    const bool waited = m_inWaitedStatement;
    if (statement.prepared.isEmpty())
        return awaitServer(
            [&](PGconn* h) {
                return pq().PQsendQueryParams(h, statement.text.constData(), count, nullptr, values, lengths, formats,
                                              0);
            },
            waited);
    PGresult* result = awaitServer(
        [&](PGconn* h) {
            return pq().PQsendQueryPrepared(h, statement.prepared.constData(), count, values, lengths, formats, 0);
        },
        waited);
    // Outside a transaction a statement whose prepared form the session lost is simply run again; inside
    // one, the failure ended the transaction, which is reported as such.
    if (preparedStatementLost(statement, result) && m_depth == 0) {
        pq().PQclear(result);
        return runOnServer(statement, values, lengths, formats, count);
    }
    return result;
}

bool Connection::preparedStatementLost(ServerStatement& statement, const pg_result* result) {
    const char* state = result ? pq().PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    if (state && qstrcmp(state, "26000") == 0) {
        // The session no longer has the program's prepared statements (they were let go of by a DEALLOCATE,
        // or a pool in between handed the connection another session): all are forgotten and made again.
        forgetServerStatements();
        return true;
    }
    if (state && qstrcmp(state, "0A000") == 0 &&
        QByteArrayView(pq().PQresultErrorMessage(result)).contains("cached plan must not change result type")) {
        // A table the statement reads whole (SELECT *) gained or lost a column since it was prepared: the
        // server refuses its kept form. It is prepared anew under another name (and the old one let go of
        // with the session).
        if (!statement.prepared.isEmpty()) {
            statement.prepared.clear();
            --m_preparedOnServer;
        }
        statement.runs = 1;
        return true;
    }
    return false;
}

bool Connection::sendAhead(const UnawaitedWrite& write, QList<AnswerAhead>& answers) {
    ServerStatement& statement = *write.statement;
    const ServerValues values(*m_dialect, write.params);
    const int count = int(write.params.size());
    PGconn* handle = m_server;
    ++statement.runs;
    if (statement.prepared.isEmpty() && statement.runs > 1 && m_preparedOnServer < kKeptStatements) {
        // Prepared in the same exchange, before its run by the name (let go of again when the preparing fails).
        const QByteArray name = "pulmo_" + QByteArray::number(++m_statementNames);
        if (!pq().PQsendPrepare(handle, name.constData(), statement.text.constData(), count, nullptr))
            return false;
        statement.prepared = name;
        ++m_preparedOnServer;
        answers.append({&write, true});
    }
    const bool sent =
        statement.prepared.isEmpty()
            ? pq().PQsendQueryParams(handle, statement.text.constData(), count, nullptr, values.values.data(),
                                     values.lengths.data(), values.formats.data(), 0)
            : pq().PQsendQueryPrepared(handle, statement.prepared.constData(), count, values.values.data(),
                                       values.lengths.data(), values.formats.data(), 0);
    if (!sent)
        return false;
    answers.append({&write, false});
    // Rows its caller waits for come back as soon as the server has them, not with the exchange's end.
    return !write.rows || pq().PQsendFlushRequest(handle);
}

bool Connection::sendBehind(ServerStatement& statement, bool& prepares) {
    // Without values, and prepared with its first run: a statement sent behind is one the session sends at
    // every turn of a kind (a COMMIT's mark).
    PGconn* handle = m_server;
    ++statement.runs;
    prepares = false;
    if (statement.prepared.isEmpty() && m_preparedOnServer < kKeptStatements) {
        const QByteArray name = "pulmo_" + QByteArray::number(++m_statementNames);
        if (!pq().PQsendPrepare(handle, name.constData(), statement.text.constData(), 0, nullptr))
            return false;
        statement.prepared = name;
        ++m_preparedOnServer;
        prepares = true;
    }
    return statement.prepared.isEmpty()
               ? pq().PQsendQueryParams(handle, statement.text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) != 0
               : pq().PQsendQueryPrepared(handle, statement.prepared.constData(), 0, nullptr, nullptr, nullptr, 0) != 0;
}

void Connection::forgetServerStatements() {
    for (const std::shared_ptr<ServerStatement>& s : std::as_const(m_serverStatements)) {
        s->runs = 0;
        s->prepared.clear();
    }
    m_preparedOnServer = 0;
}

const QStringList& Connection::serverColumns(const Answer& answer, const QString& sql) {
    ServerStatement& s = *answer.statement;
    const int width = pq().PQnfields(answer.result);
    QStringList engine;
    engine.reserve(width);
    for (int i = 0; i < width; ++i)
        engine << QString::fromUtf8(pq().PQfname(answer.result, i));
    if (engine != s.engineColumns) {
        s.columns.clear();
        for (const QString& name : std::as_const(engine))
            s.columns << m_dialect->columnName(name, sql);
        s.engineColumns = engine;
    }
    return s.columns;
}

} // namespace db
