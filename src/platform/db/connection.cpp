#include "platform/db/connection.h"

#include "platform/db/boundaryhooks.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/registry.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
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
        m_db.close();
    }
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}

void Connection::installServerFunctions() {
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

QSqlQuery Connection::prepare(const QString& sql, const QVariantList& params) {
    if (!isOpen())
        throw DbError(QStringLiteral("The connection is closed."), sql);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    const QString translated = m_dialect->translate(sql);
    if (!q.prepare(translated))
        throw DbError(errorText(q.lastError()), sql);
    for (const QVariant& p : params)
        q.addBindValue(m_dialect->bindValue(p));
    if (!q.exec())
        throw DbError(errorText(q.lastError()), sql);
    return q;
}

Recordset Connection::open(const QString& sql, const QVariantList& params) {
    QSqlQuery q = prepare(sql, params);
    const QSqlRecord rec = q.record();
    QStringList columns;
    for (int i = 0; i < rec.count(); ++i)
        columns << rec.fieldName(i);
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
    Recordset rs = open(sql, params);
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

void Connection::executeScript(const QString& sql) {
    if (!isOpen())
        throw DbError(QStringLiteral("The connection is closed."));
    auto* handle = *static_cast<sqlite3**>(m_db.driver()->handle().data());
    char* err = nullptr;
    const QByteArray text = m_dialect->translateSchema(sql).toUtf8();
    if (sqlite3_exec(handle, text.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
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
    return scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

void Connection::begin() {
    if (m_depth == 0)
        execute(QStringLiteral("BEGIN IMMEDIATE"));
    else
        execute(QStringLiteral("SAVEPOINT level%1").arg(m_depth));
    ++m_depth;
}

void Connection::commit() {
    if (m_depth == 0)
        throw DbError(QStringLiteral("No transaction is open."));
    if (m_depth == 1)
        execute(QStringLiteral("COMMIT"));
    else
        execute(QStringLiteral("RELEASE SAVEPOINT level%1").arg(m_depth - 1));
    --m_depth;
}

void Connection::rollback() {
    if (m_depth == 0)
        return;
    --m_depth;
    if (m_depth == 0) {
        execute(QStringLiteral("ROLLBACK"));
    } else {
        execute(QStringLiteral("ROLLBACK TO SAVEPOINT level%1").arg(m_depth));
        execute(QStringLiteral("RELEASE SAVEPOINT level%1").arg(m_depth));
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
