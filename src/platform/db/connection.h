#pragma once

#include "platform/db/dialect.h"
#include "platform/db/recordset.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace db {

// One connection to the hospital database. Statements name objects as the hospital does
// (PATIENT_DATA..tbHospitalInfo); the dialect maps them to the backend. Every value goes in as a bound
// parameter: a statement's text names objects and the order of its values, nothing more. Failures throw
// DbError.
class Connection {
public:
    // Opens (creating when absent) an SQLite hospital file in WAL mode with a busy timeout, with every
    // registered server function installed.
    static std::shared_ptr<Connection> openSqlite(const QString& file);
    // Opens a PostgreSQL database: postgresql://user@host:port/dbname (host may be a socket folder, also
    // as ?host=/folder). The password comes from PostgreSQL's own password file or PGPASSWORD, never from
    // the address: one written there is refused. The server's functions live in its schemas.
    static std::shared_ptr<Connection> openPostgres(const QString& url);
    // What connectionString() gives: "Data Source=<file>" or a postgresql:// address.
    static std::shared_ptr<Connection> openConnectionString(const QString& connectionString);
    static bool isServerAddress(const QString& location) {
        return location.startsWith(QStringLiteral("postgresql://")) ||
               location.startsWith(QStringLiteral("postgres://"));
    }
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The engine's dialect: every statement goes through it.
    const Dialect& dialect() const { return *m_dialect; }
    bool isOpen() const;
    void close();
    // The SQLite file, or the server's address (without any credential) for messages.
    QString file() const { return m_file; }
    // What another component needs to open its own connection to the same database (no credential).
    QString connectionString() const {
        return m_dialect->engine() == Engine::Sqlite ? QStringLiteral("Data Source=") + m_file : m_file;
    }

    // The database that names without a database mean. Only CLINICAL_AREA is served by the embedded
    // backend, which is what the program sets.
    QString defaultDatabase() const { return m_defaultDatabase; }
    void setDefaultDatabase(const QString& name) { m_defaultDatabase = name.toUpper(); }
    // Kept for the program's set-up (client-side cursors, 3); every recordset here is client-side.
    int cursorLocation() const { return m_cursorLocation; }
    void setCursorLocation(int location) { m_cursorLocation = location; }

    // A read-only result set.
    Recordset open(const QString& sql, const QVariantList& params = {});
    // A result set whose rows write back to baseTable, located by keyColumns.
    Recordset openUpdatable(const QString& sql, const QVariantList& params, const QString& baseTable,
                            const QStringList& keyColumns);
    // The first field of the first row, or a null value.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // A statement without a result; returns the number of rows it changed.
    int execute(const QString& sql, const QVariantList& params = {});
    // Several statements without values: schema scripts in the dialect's form, or (None) the engine's
    // own text, for the stand-in server's engine-specific set-up.
    enum class Translation { Schema, None };
    void executeScript(const QString& sql, Translation translation = Translation::Schema);
    // A stored procedure by its hospital name, with its values by position.
    Recordset call(const QString& procedure, const QVariantList& params = {});
    qint64 lastInsertId();

    // Whether the engine refused a statement because another workstation's work stood in its way (a
    // lock wait that timed out, a deadlock, a serialization failure): the step may be tried again.
    static bool isBusyFailure(const QString& engineText);

    // Inside a transaction: keeps other workstations from writing the table until it ends, so that a number
    // drawn as MAX + 1 of it stays this transaction's (readers go on reading). On SQLite the transaction
    // holds the whole file already.
    void lockTable(const QString& hospitalTable);

    // Transactions nest: the outermost begins and commits, inner levels are save points.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }

    // Hears every statement as the engine runs it, with its values (the query-plan test); none when empty.
    using Trace = std::function<void(const QString& engineSql, const QVariantList& params)>;
    void setTrace(Trace trace) { m_trace = std::move(trace); }

    // For the stand-in database's own tools (bulk loads); the program does not use it.
    QSqlDatabase& sqlDatabase() { return m_db; }

private:
    Connection() = default;
    void installServerFunctions();
    void followClock(const QString& sql);
    // A statement of the engine's own without values (transactions).
    void command(const QString& sql);
    QSqlQuery prepare(const QString& sql, const QVariantList& params);

    const Dialect* m_dialect = &Dialect::sqlite();
    QSqlDatabase m_db;
    QString m_name;
    QString m_file;
    QString m_defaultDatabase = QStringLiteral("CLINICAL_AREA");
    int m_cursorLocation = 2;
    int m_depth = 0;
    QString m_pinnedClock;
    QList<QSqlQuery> m_failed; // statements that failed in the open transaction (a server's)
    Trace m_trace;
};

// Begins a transaction on construction and rolls it back on destruction unless commit() was called.
class Transaction {
public:
    explicit Transaction(Connection& connection) : m_connection(connection) { m_connection.begin(); }
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& m_connection;
    bool m_done = false;
};

} // namespace db
