// The connection's front: opening by a connection string, closing, and the statements the program runs
// (a result set, a value, a count of changed rows, a script, a procedure), whichever engine answers them.

#include "platform/db/connection.h"

#include "platform/db/boundaryhooks.h"
#include "platform/db/embeddedengine.h"
#include "platform/db/embeddedwait.h"
#include "platform/db/numberedvalues.h"
#include "platform/db/reconnect.h"
#include "platform/db/registry.h"
#include "platform/db/servervalues.h"
#include "platform/db/sqlscanner.h"
#include "platform/db/transactioncheck.h"
#include "platform/db/waiting.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QScopeGuard>
#include <QSqlRecord>

namespace db {

namespace {

QAtomicInt gCounter;

} // namespace

QString Connection::newName() {
    return QStringLiteral("pulmo-%1").arg(gCounter.fetchAndAddRelaxed(1));
}

void Connection::start() {
    QString error;
    if (!openEngine(15, error))
        throw DbError(QStringLiteral("Cannot open the hospital database %1: %2").arg(m_file, error));
    try {
        setUp();
    } catch (const DbError&) {
        if (m_dialect->engine() == Engine::Postgres)
            closeServer();
        else
            m_db.close();
        throw;
    }
    m_waitingForFirstStatement = false;
}

bool Connection::openEngine(int timeoutSeconds, QString& error, qint64 withinMs) {
    return m_dialect->engine() == Engine::Sqlite ? openEmbedded(error) : openServer(timeoutSeconds, error, withinMs);
}

void Connection::setUp() {
    if (m_dialect->engine() == Engine::Sqlite)
        setUpEmbedded();
    else
        setUpServer();
}

std::shared_ptr<Connection> Connection::openConnectionString(const QString& connectionString, Opening when) {
    if (isServerAddress(connectionString.trimmed()))
        return openPostgres(connectionString.trimmed(), when);
    for (const QString& part : connectionString.split(u';')) {
        const int eq = int(part.indexOf(u'='));
        if (eq > 0 && part.left(eq).trimmed().compare(QStringLiteral("Data Source"), Qt::CaseInsensitive) == 0)
            return openSqlite(part.mid(eq + 1).trimmed(), when);
    }
    throw DbError(QStringLiteral("The connection string names no database: %1").arg(connectionString));
}

Connection::Connection() = default;

Connection::~Connection() {
    close();
    detail::forgetTransactionCheck(*this);
}

bool Connection::isOpen() const {
    return !m_name.isEmpty() && (m_dialect->engine() == Engine::Postgres || m_db.isValid());
}

void Connection::close() {
    if (m_name.isEmpty())
        return;
    leaveBoundary(this);
    m_unawaited.clear();
    dropStatements();
    closeLockProbe();
    const bool rollBack = m_depth > 0 && !m_lost && !m_transactionLost;
    if (m_dialect->engine() == Engine::Postgres)
        closeServerSession(rollBack);
    else
        closeEmbedded(rollBack);
    m_depth = 0;
    letGoOfTheFileTurn();
    m_transactionLost = false;
    // A server's connection of libpq's own was never one of Qt's.
    if (m_dialect->engine() == Engine::Sqlite || m_serverThroughDriver) {
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    m_name.clear();
}

namespace {

// A control character stored on one engine is cut there and refused by the other: no value carries one
// (a tab and line breaks are text).
void refuseControlCharacters(const QString& sql, const QVariantList& params) {
    for (const QVariant& p : params) {
        if (p.typeId() != QMetaType::QString)
            continue;
        for (const QChar c : p.toString()) {
            const char16_t u = c.unicode();
            if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || (u >= 0x7F && u <= 0x9F))
                throw DbError(QStringLiteral("A value holds a control character (code %1), which cannot be stored; "
                                             "nothing was sent to the database.")
                                  .arg(int(u)),
                              sql);
        }
    }
}

} // namespace

void Connection::run(const QString& sql, const QVariantList& params, const std::function<void(const Answer&)>& read) {
    refuseControlCharacters(sql, params);
    // A timer's statement while a long one waits here would cut into it: it is refused, as busy.
    refuseWhileWaiting(sql);
    const bool waited = bool(m_waiting) && !m_inWaitedStatement;
    if (waited) {
        m_inWaitedStatement = true;
        m_cancelled = false;
        m_lastWaitMs = QDateTime::currentMSecsSinceEpoch();
    }
    const auto endWait = qScopeGuard([this, waited] {
        if (waited)
            m_inWaitedStatement = false;
    });
    for (bool again = false;; again = true) {
        ready(sql);
        Unanswered unanswered;
        if (m_dialect->engine() == Engine::Postgres ? runServer(sql, params, waited, read, unanswered)
                                                    : runEmbedded(sql, params, waited, read, unanswered))
            return;
        // The embedded engine's statement was let go before the connection is opened again.
        const QString& failure = unanswered.failure;
        if (!unanswered.lost)
            throw DbError(failure, sql);
        const bool inTransaction = m_depth > 0;
        lose();
        // A write outside a transaction commits itself: once sent, whether it was kept cannot be told.
        if (!inTransaction && unanswered.sent && !onlyReads(sql))
            throw unknownOutcome(failure, sql, m_lost);
        if (inTransaction || m_lost || again || !onlyReads(sql))
            throw lostError(failure, sql, inTransaction);
    }
}

Recordset Connection::open(const QString& sql, const QVariantList& params) {
    QStringList columns;
    QList<QVariantList> rows;
    run(sql, params, [&](const Answer& a) {
        columns.clear();
        rows.clear();
        if (a.result) {
            columns = serverColumns(a, sql);
            readServerRows(a.result, int(columns.size()), rows);
            return;
        }
        QSqlQuery& q = *a.query;
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            columns << m_dialect->columnName(rec.fieldName(i), sql);
        if (m_dialect->engine() == Engine::Sqlite && readEmbeddedRows(q, sql, int(columns.size()), rows))
            return;
        while (q.next()) {
            QVariantList row;
            row.reserve(columns.size());
            for (int i = 0; i < columns.size(); ++i)
                row << m_dialect->readValue(q.value(i));
            rows << row;
        }
    });
    return Recordset(columns, rows);
}

Recordset Connection::openPlannedForTheValues(const QString& sql, const QVariantList& params) {
    if (m_dialect->engine() != Engine::Postgres)
        return open(sql, params);
    static const QString setting = QStringLiteral("SELECT set_config('plan_cache_mode', 'force_custom_plan', true)");
    // Qt's driver sends one statement an exchange: the setting is a transaction's, around the read.
    if (m_serverThroughDriver) {
        Transaction tx(*this);
        execute(setting);
        Recordset rs = open(sql, params);
        tx.commit();
        return rs;
    }
    // The setting is local to the transaction the statement runs in: outside one, the server's own for the
    // exchange (libpq's pipeline), which ends with the statement's answer. It goes as a text each time, never
    // by a prepared name, which a session that lost its prepared statements would fail the read on.
    auto statement = std::make_shared<ServerStatement>();
    statement->translated = setting;
    statement->text = setting.toUtf8();
    if (m_trace)
        m_trace(setting, {});
    m_planForTheValues = std::move(statement);
    const auto sent = qScopeGuard([this] { m_planForTheValues.reset(); });
    return open(sql, params);
}

Recordset Connection::openUpdatable(const QString& sql, const QVariantList& params, const QString& baseTable,
                                    const QStringList& keyColumns) {
    // Rows read to be written back inside a transaction are locked as they are read (another workstation's
    // draw of the same counter waits for this one's commit instead of failing it); outside one, the
    // write-back finds its row by the values it read.
    bool lockable = m_depth > 0;
    for (const sql::Token& t : sql::scan(sql)) {
        if (t.isWord(u"GROUP") || t.isWord(u"DISTINCT") || t.isWord(u"UNION") || t.isWord(u"UPDATE") ||
            t.isWord(u"COUNT") || t.isWord(u"SUM") || t.isWord(u"MAX") || t.isWord(u"MIN"))
            lockable = false;
    }
    QString statement = sql.trimmed();
    while (statement.endsWith(u';'))
        statement.chop(1);
    Recordset rs = open(lockable ? statement + QStringLiteral(" FOR UPDATE") : sql, params);
    rs.makeUpdatable(this, baseTable, keyColumns);
    return rs;
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
    QVariant value;
    run(sql, params, [&](const Answer& a) {
        if (a.result)
            value = firstServerValue(a.result);
        else
            value = a.query->next() ? m_dialect->readValue(a.query->value(0)) : QVariant();
    });
    return value;
}

int Connection::execute(const QString& sql, const QVariantList& params) {
    int changed = 0;
    run(sql, params,
        [&](const Answer& a) { changed = a.result ? serverRowsChanged(a.result) : a.query->numRowsAffected(); });
    return changed;
}

bool Connection::holdsUnawaited(const QString& sql) const {
    // A statement that reads the server's clock sets the session's first, in an exchange of its own.
    return m_sentAheadScopes > 0 && m_depth > 0 && m_dialect->engine() == Engine::Postgres && !m_serverThroughDriver &&
           !sql.contains(QStringLiteral("getdate"), Qt::CaseInsensitive);
}

void Connection::holdUnawaited(const QString& given, const QVariantList& givenParams, std::shared_ptr<RowsAhead> rows) {
    QString sql = given;
    QVariantList params = givenParams;
    numberOnServer(*this, sql, params);
    refuseControlCharacters(sql, params);
    refuseWhileWaiting(sql);
    ready(sql);
    serverStatement(sql);
    const std::shared_ptr<ServerStatement> statement = m_serverStatements.value(sql);
    if (m_trace)
        m_trace(statement->translated, params);
    m_unawaited.append({sql, params, statement, std::move(rows)});
}

void Connection::executeUnawaited(const QString& sql, const QVariantList& params) {
    if (!holdsUnawaited(sql)) {
        execute(sql, params);
        return;
    }
    holdUnawaited(sql, params, nullptr);
}

std::shared_ptr<const Connection::RowsAhead> Connection::openUnawaited(const QString& sql, const QVariantList& params) {
    auto rows = std::make_shared<RowsAhead>();
    if (holdsUnawaited(sql))
        holdUnawaited(sql, params, rows);
    else
        rows->m_rows = open(sql, params);
    return rows;
}

void Connection::executeScript(const QString& sql, Translation translation) {
    ready(sql.left(200));
    const QString text = translation == Translation::Schema ? m_dialect->translateSchema(sql) : sql;
    try {
        runScript(text, sql.left(200));
    } catch (const DbError& e) {
        if (!gone())
            throw;
        const bool inTransaction = m_depth > 0;
        lose();
        throw lostError(e.message(), e.statement(), inTransaction);
    }
}

void Connection::runScript(const QString& text, const QString& forMessages) {
    if (m_dialect->engine() == Engine::Postgres)
        runServerScript(text, forMessages);
    else
        runEmbeddedScript(text, forMessages);
}

Recordset Connection::call(const QString& procedure, const QVariantList& params) {
    const Procedure* p = findProcedure(procedure);
    if (!p)
        throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(procedure));
    return (*p)(*this, params);
}

qint64 Connection::lastInsertId() {
    return scalar(m_dialect->engine() == Engine::Sqlite ? QStringLiteral("SELECT last_insert_rowid()")
                                                        : QStringLiteral("SELECT lastval()"))
        .toLongLong();
}

} // namespace db
