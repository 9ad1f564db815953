#include "platform/db/connection.h"

#include "platform/db/boundaryhooks.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/registry.h"
#include "platform/db/sqlscanner.h"

#include "platform/forms/clock.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>
#include <QUrl>
#include <QUrlQuery>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace db {

namespace {

QAtomicInt gCounter;

QVariant fromSqlite(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return QVariant();
    }
}

void toSqlite(sqlite3_context* ctx, const QVariant& v) {
    if (v.isNull() || !v.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        sqlite3_result_int64(ctx, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_result_double(ctx, v.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

struct FunctionContext {
    Connection* connection;
    ServerFunction function;
};

void callFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* fc = static_cast<FunctionContext*>(sqlite3_user_data(ctx));
    QVariantList args;
    args.reserve(argc);
    for (int i = 0; i < argc; ++i)
        args << fromSqlite(argv[i]);
    try {
        toSqlite(ctx, fc->function.body(*fc->connection, args));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void destroyFunction(void* p) {
    delete static_cast<FunctionContext*>(p);
}

QString errorText(const QSqlError& e) {
    const QString t = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return t.isEmpty() ? QStringLiteral("Unknown database error") : t;
}

} // namespace

std::shared_ptr<Connection> Connection::openSqlite(const QString& file) {
    std::shared_ptr<Connection> c(new Connection);
    c->m_name = QStringLiteral("pulmo-%1").arg(gCounter.fetchAndAddRelaxed(1));
    c->m_file = file;
    c->m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c->m_name);
    c->m_db.setDatabaseName(file);
    c->m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    if (!c->m_db.open())
        throw DbError(
            QStringLiteral("Cannot open the hospital database %1: %2").arg(file, errorText(c->m_db.lastError())));
    c->executeScript(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF;"));
    c->installServerFunctions();
    joinBoundary(c.get());
    return c;
}

std::shared_ptr<Connection> Connection::openPostgres(const QString& url) {
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || !isServerAddress(url))
        throw DbError(QStringLiteral("The server address %1 is not of the form postgresql://user@host:port/database.")
                          .arg(u.toString(QUrl::RemovePassword)));
    if (!u.password().isEmpty())
        throw DbError(QStringLiteral("The server address holds a password. pulmo takes none from its own settings: put "
                                     "it in the PostgreSQL password file (~/.pgpass) or PGPASSWORD."));
    std::shared_ptr<Connection> c(new Connection);
    c->m_dialect = &Dialect::postgres();
    c->m_name = QStringLiteral("pulmo-%1").arg(gCounter.fetchAndAddRelaxed(1));
    QString host = QUrlQuery(u).queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    // The address other components open the same database by: no password, of the query the host alone.
    QUrl clean = u.adjusted(QUrl::RemovePassword | QUrl::RemoveQuery);
    if (!host.isEmpty())
        clean.setQuery(QUrlQuery({{QStringLiteral("host"), host}}));
    c->m_file = clean.toString();
    c->m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), c->m_name);
    if (!c->m_db.isValid())
        throw DbError(QStringLiteral("The PostgreSQL driver of Qt is not installed (libqt6sql6-psql)."));
    if (host.isEmpty())
        host = u.host(QUrl::FullyDecoded);
    c->m_db.setHostName(host);
    if (u.port() > 0)
        c->m_db.setPort(u.port());
    c->m_db.setDatabaseName(u.path().mid(1));
    c->m_db.setUserName(u.userName(QUrl::FullyDecoded));
    c->m_db.setConnectOptions(QStringLiteral("connect_timeout=15;application_name=pulmo"));
    if (!c->m_db.open()) {
        const QString error = errorText(c->m_db.lastError());
        c->close();
        throw DbError(QStringLiteral("Cannot open the hospital database %1: %2").arg(c->m_file, error));
    }
    // Names without a database are CLINICAL_AREA's; the workstation's name answers host_name(); a lock
    // held by another workstation is waited for, not forever.
    c->executeScript(QStringLiteral("SET search_path TO clinical_area, public; SET client_min_messages TO warning; "
                                    "SET lock_timeout TO '15s'"));
    c->execute(QStringLiteral("SELECT set_config('pulmo.host', ?, false)"), {QSysInfo::machineHostName()});
    joinBoundary(c.get());
    return c;
}

std::shared_ptr<Connection> Connection::openConnectionString(const QString& connectionString) {
    if (isServerAddress(connectionString.trimmed()))
        return openPostgres(connectionString.trimmed());
    for (const QString& part : connectionString.split(u';')) {
        const int eq = int(part.indexOf(u'='));
        if (eq > 0 && part.left(eq).trimmed().compare(QStringLiteral("Data Source"), Qt::CaseInsensitive) == 0)
            return openSqlite(part.mid(eq + 1).trimmed());
    }
    throw DbError(QStringLiteral("The connection string names no database: %1").arg(connectionString));
}

bool Connection::isBusyFailure(const QString& engineText) {
    const QString t = engineText.toLower();
    for (const char* words : {"database is locked", "database table is locked", "busy", "deadlock detected",
                              "could not serialize", "lock timeout", "canceling statement due to lock timeout"}) {
        if (t.contains(QLatin1String(words)))
            return true;
    }
    return false;
}

Connection::~Connection() {
    close();
}

bool Connection::isOpen() const {
    return m_db.isValid() && m_db.isOpen();
}

void Connection::close() {
    if (m_name.isEmpty())
        return;
    leaveBoundary(this);
    if (m_db.isOpen()) {
        if (m_depth > 0) {
            m_db.rollback();
            m_depth = 0;
        }
        m_failed.clear();
        m_db.close();
    }
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}

void Connection::installServerFunctions() {
    if (m_dialect->engine() != Engine::Sqlite)
        return; // the server keeps its own
    auto* handle = *static_cast<sqlite3**>(m_db.driver()->handle().data());
    if (!handle)
        throw DbError(QStringLiteral("The database driver gave no handle"));
    for (const ServerFunction& f : serverFunctions()) {
        const QByteArray name = m_dialect->backendName(f.name).toUtf8();
        auto* ctx = new FunctionContext{this, f};
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        const int rc = sqlite3_create_function_v2(handle, name.constData(), f.nArgs, flags, ctx, callFunction, nullptr,
                                                  nullptr, destroyFunction);
        if (rc != SQLITE_OK)
            throw DbError(QStringLiteral("Cannot install the server function %1").arg(f.name));
    }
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

QSqlQuery Connection::prepare(const QString& sql, const QVariantList& params) {
    if (!isOpen())
        throw DbError(QStringLiteral("The connection is closed."), sql);
    refuseControlCharacters(sql, params);
    if (m_dialect->engine() == Engine::Postgres)
        followClock(sql);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    const QString translated = m_dialect->translate(sql);
    if (m_trace)
        m_trace(translated, params);
    if (!q.prepare(translated))
        throw DbError(errorText(q.lastError()), sql);
    for (const QVariant& p : params)
        q.addBindValue(m_dialect->bindValue(p));
    if (!q.exec()) {
        const DbError error(errorText(q.lastError()), sql);
        // A server refuses every command of a failed transaction until it is rolled back, freeing the
        // prepared statement too: it is kept until then.
        if (m_dialect->engine() == Engine::Postgres && m_depth > 0)
            m_failed.append(q);
        throw error;
    }
    return q;
}

Recordset Connection::open(const QString& sql, const QVariantList& params) {
    QSqlQuery q = prepare(sql, params);
    const QSqlRecord rec = q.record();
    QStringList columns;
    for (int i = 0; i < rec.count(); ++i)
        columns << m_dialect->columnName(rec.fieldName(i), sql);
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row << m_dialect->readValue(q.value(i));
        rows << row;
    }
    if (q.lastError().isValid())
        throw DbError(errorText(q.lastError()), sql);
    return Recordset(columns, rows);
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
    QSqlQuery q = prepare(sql, params);
    if (q.next())
        return m_dialect->readValue(q.value(0));
    return QVariant();
}

int Connection::execute(const QString& sql, const QVariantList& params) {
    QSqlQuery q = prepare(sql, params);
    return q.numRowsAffected();
}

void Connection::followClock(const QString& sql) {
    // getdate() on the server reads the program's clock, as the stand-in's procedures do when they stamp
    // their rows (and as the embedded engine does): one clock for every time a save writes.
    if (!sql.contains(QStringLiteral("getdate"), Qt::CaseInsensitive))
        return;
    const QString pinned = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (pinned == m_pinnedClock)
        return;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT set_config('pulmo.clock', ?, false)"));
    q.addBindValue(pinned);
    if (!q.exec())
        throw DbError(errorText(q.lastError()), sql);
    m_pinnedClock = pinned;
}

void Connection::executeScript(const QString& sql, Translation translation) {
    if (!isOpen())
        throw DbError(QStringLiteral("The connection is closed."));
    const QString text = translation == Translation::Schema ? m_dialect->translateSchema(sql) : sql;
    if (m_dialect->engine() == Engine::Postgres) {
        // libpq's own call: it stops at the first statement that fails and says which (the driver would
        // report the first statement's answer only).
        auto* handle = *static_cast<PGconn**>(m_db.driver()->handle().data());
        PGresult* result = PQexec(handle, text.toUtf8().constData());
        const ExecStatusType status = PQresultStatus(result);
        const QString message = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
        PQclear(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
            throw DbError(message.isEmpty() ? QStringLiteral("The script failed.") : message, sql.left(200));
        return;
    }
    auto* handle = *static_cast<sqlite3**>(m_db.driver()->handle().data());
    char* err = nullptr;
    if (sqlite3_exec(handle, text.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString message = QString::fromUtf8(err ? err : "script failed");
        sqlite3_free(err);
        throw DbError(message, sql.left(200));
    }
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

void Connection::lockTable(const QString& hospitalTable) {
    if (m_depth == 0)
        throw DbError(QStringLiteral("A table is locked only inside a transaction."));
    if (m_dialect->engine() == Engine::Postgres)
        command(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(m_dialect->backendName(hospitalTable)));
}

void Connection::command(const QString& sql) {
    if (!isOpen())
        throw DbError(QStringLiteral("The connection is closed."), sql);
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throw DbError(errorText(q.lastError()), sql);
}

void Connection::begin() {
    // SQLite: the whole file is locked for writing at once. PostgreSQL: rows are locked as they are
    // written, and the counters' FOR UPDATE makes a read and its increment one step.
    if (m_depth == 0)
        command(m_dialect->engine() == Engine::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    else
        command(QStringLiteral("SAVEPOINT level%1").arg(m_depth));
    ++m_depth;
}

void Connection::commit() {
    if (m_depth == 0)
        throw DbError(QStringLiteral("No transaction is open."));
    // A server ends a transaction in which a statement failed with a rollback, and answers its COMMIT
    // as if all were well: that is told as the failure it is, never as a save.
    if (m_dialect->engine() == Engine::Postgres &&
        PQtransactionStatus(*static_cast<PGconn**>(m_db.driver()->handle().data())) == PQTRANS_INERROR) {
        while (m_depth > 0)
            rollback();
        throw DbError(QStringLiteral("The hospital database undid the whole transaction: one of its statements "
                                     "had failed. Nothing of it was saved."));
    }
    if (m_depth == 1)
        command(QStringLiteral("COMMIT"));
    else
        command(QStringLiteral("RELEASE SAVEPOINT level%1").arg(m_depth - 1));
    --m_depth;
}

void Connection::rollback() {
    if (m_depth == 0)
        return;
    --m_depth;
    if (m_depth == 0) {
        command(QStringLiteral("ROLLBACK"));
    } else {
        command(QStringLiteral("ROLLBACK TO SAVEPOINT level%1").arg(m_depth));
        command(QStringLiteral("RELEASE SAVEPOINT level%1").arg(m_depth));
    }
    m_failed.clear();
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
