#include "hospitaldb/movetoserver.h"

#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/sqlitehandle.h"
#include "hospitaldb/upgrade.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace hospitaldb {

namespace {

using detail::Handle;
using detail::quotedName;

struct Column {
    QString name;
    bool numeric = false; // INTEGER or REAL in the schema: summed on both sides
};

struct Table {
    QString file;    // the file's name of it
    QString neutral; // the program's name of it (BILLING..tbBillTransaction), which the server's dialect spells
    QString schema;  // the server's schema and table, in lower case
    QString name;
    QList<Column> columns;
    QString keyColumn; // an INTEGER PRIMARY KEY: the server's identity column
};

// The file's tables by their hospital names: "BILLING__tbX" is BILLING..tbX, a name without a hospital
// database's prefix is the default database's.
QList<Table> tablesOf(const Handle& h) {
    QSet<QString> databases;
    for (const QString& name : db::dialect::hospitalDatabases())
        databases << name.toUpper();
    QList<Table> tables;
    for (const QString& name : h.column(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name"))) {
        Table t;
        t.file = name;
        const qsizetype split = name.indexOf(QStringLiteral("__"));
        const QString database = split > 0 && databases.contains(name.left(split).toUpper())
                                     ? name.left(split).toUpper()
                                     : QStringLiteral("CLINICAL_AREA");
        t.name = split > 0 && database == name.left(split).toUpper() ? name.mid(split + 2) : name;
        t.neutral = database + QStringLiteral("..") + t.name;
        t.schema = database.toLower();
        t.name = t.name.toLower();
        sqlite3_stmt* statement = nullptr;
        const QByteArray sql = QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(name)).toUtf8();
        if (sqlite3_prepare_v2(h.get(), sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
            h.fail(QString::fromUtf8(sql));
        const auto finalize = qScopeGuard([statement] { sqlite3_finalize(statement); });
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto text = [statement](int i) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
            };
            const QString type = text(2).toUpper();
            t.columns << Column{text(1), type.contains(u"INT") || type.contains(u"REAL")};
            if (sqlite3_column_int(statement, 5) == 1 && type == u"INTEGER")
                t.keyColumn = text(1);
        }
        tables << t;
    }
    return tables;
}

// The server's tables of the hospital databases with their columns, all in lower case.
QMap<QString, QSet<QString>> serverColumns(db::Connection& c) {
    QStringList schemas;
    for (const QString& name : db::dialect::hospitalDatabases())
        schemas << u'\'' + name.toLower() + u'\'';
    QMap<QString, QSet<QString>> columns;
    const db::Recordset rs =
        c.open(QStringLiteral("SELECT c.table_schema, c.table_name, c.column_name FROM information_schema.columns c "
                              "JOIN information_schema.tables t ON t.table_schema = c.table_schema AND "
                              "t.table_name = c.table_name WHERE t.table_type = 'BASE TABLE' AND c.table_schema IN (%1)")
                   .arg(schemas.join(QStringLiteral(", "))));
    for (const QVariantList& row : rs.rows())
        columns[row[0].toString() + u'.' + row[1].toString()] << row[2].toString().toLower();
    return columns;
}

// The schemas of both sides hold the same tables with the same columns.
void compareSchemas(const QList<Table>& tables, QMap<QString, QSet<QString>> server) {
    QStringList differences;
    for (const Table& t : tables) {
        const QString name = t.schema + u'.' + t.name;
        if (!server.contains(name)) {
            differences << QStringLiteral("%1 is not on the server").arg(t.neutral);
            continue;
        }
        QSet<QString> file;
        for (const Column& column : t.columns)
            file << column.name.toLower();
        if (file != server.take(name))
            differences << QStringLiteral("%1 has other columns on the server").arg(t.neutral);
    }
    for (auto it = server.begin(); it != server.end(); ++it)
        differences << QStringLiteral("%1 is not in the file").arg(it.key());
    if (!differences.isEmpty())
        throw db::DbError(QStringLiteral("The server's schema differs from the file's: %1.")
                              .arg(differences.join(QStringLiteral("; "))));
}

// One value of the file as it is stored: whole numbers, real numbers and text as the engine keeps them.
QVariant valueAt(sqlite3_stmt* statement, int i, const Table& t) {
    switch (sqlite3_column_type(statement, i)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, i));
    case SQLITE_TEXT: {
        const int length = sqlite3_column_bytes(statement, i);
        const QString text =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)), length);
        return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
    }
    default:
        throw db::DbError(QStringLiteral("%1 holds binary data in its column %2, which no column of the program "
                                         "keeps: it was not moved.")
                              .arg(t.neutral, t.columns[i].name));
    }
}

// Every row of a table into the server, a few hundred rows a statement.
qint64 copyTable(const Handle& h, db::Connection& c, const Table& t) {
    QStringList names, marks;
    for (const Column& column : t.columns) {
        names << column.name;
        marks << QStringLiteral("?");
    }
    const QString row = u'(' + marks.join(QStringLiteral(", ")) + u')';
    const int perStatement = std::max(1, std::min(200, 20000 / int(t.columns.size())));
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(t.neutral, names.join(QStringLiteral(", ")));
    const QString full = head + QStringList(perStatement, row).join(QStringLiteral(", "));
    sqlite3_stmt* statement = nullptr;
    const QByteArray sql = QStringLiteral("SELECT * FROM %1").arg(quotedName(t.file)).toUtf8();
    if (sqlite3_prepare_v2(h.get(), sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
        h.fail(QString::fromUtf8(sql));
    const auto finalize = qScopeGuard([statement] { sqlite3_finalize(statement); });
    QVariantList values;
    qint64 rows = 0;
    int held = 0;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int i = 0; i < t.columns.size(); ++i)
            values << valueAt(statement, i, t);
        ++rows;
        if (++held == perStatement) {
            c.execute(full, values);
            values.clear();
            held = 0;
        }
    }
    if (rc != SQLITE_DONE)
        h.fail(QString::fromUtf8(sql));
    if (held > 0)
        c.execute(head + QStringList(held, row).join(QStringLiteral(", ")), values);
    return rows;
}

// Two sums of one column agree: whole numbers exactly, real ones but for the last digits of their
// rounding (the engines add them up in different orders).
bool sameSum(const QString& file, const QString& server) {
    if (file.isEmpty() || server.isEmpty())
        return file.isEmpty() == server.isEmpty();
    bool wholeFile = false, wholeServer = false;
    const qlonglong a = file.toLongLong(&wholeFile);
    const qlonglong b = server.toLongLong(&wholeServer);
    if (wholeFile && wholeServer)
        return a == b;
    const double x = file.toDouble();
    const double y = server.toDouble();
    return std::abs(x - y) <= 1e-9 * std::max({1.0, std::abs(x), std::abs(y)});
}

// The table's rows counted and each numeric column summed on both sides; empty when they agree.
QString compareTable(const Handle& h, db::Connection& c, const Table& t, int& numbers) {
    QStringList sums{QStringLiteral("COUNT(*)")};
    QStringList summed{QStringLiteral("rows")};
    for (const Column& column : t.columns)
        if (column.numeric) {
            sums << QStringLiteral("SUM(%1)").arg(column.name);
            summed << QStringLiteral("the sum of ") + column.name;
        }
    numbers += int(sums.size()) - 1;
    const QString select = QStringLiteral("SELECT %1 FROM ").arg(sums.join(QStringLiteral(", ")));
    sqlite3_stmt* statement = nullptr;
    const QByteArray sql = (select + quotedName(t.file)).toUtf8();
    if (sqlite3_prepare_v2(h.get(), sql.constData(), -1, &statement, nullptr) != SQLITE_OK ||
        sqlite3_step(statement) != SQLITE_ROW) {
        sqlite3_finalize(statement);
        h.fail(QString::fromUtf8(sql));
    }
    QStringList fileValues;
    for (int i = 0; i < sums.size(); ++i)
        fileValues << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
    sqlite3_finalize(statement);
    const db::Recordset rs = c.open(select + t.neutral);
    QStringList differences;
    for (int i = 0; i < sums.size(); ++i) {
        const QVariant v = rs.rows().value(0).value(i);
        const QString server = v.isNull() ? QString() : v.toString();
        if (!sameSum(fileValues[i], server))
            differences << QStringLiteral("%1: the file %2, the server %3")
                               .arg(summed[i], fileValues[i].isEmpty() ? QStringLiteral("none") : fileValues[i],
                                    server.isEmpty() ? QStringLiteral("none") : server);
    }
    return differences.isEmpty() ? QString() : t.neutral + QStringLiteral(" (") +
                                                   differences.join(QStringLiteral(", ")) + u')';
}

// Key counters the file kept above its highest key (AUTOINCREMENT never gives a key of a removed row
// again): the server's goes on from there too.
void carryKeyCounters(const Handle& h, db::Connection& c, const QList<Table>& tables) {
    if (h.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_sequence'")).toInt() == 0)
        return;
    for (const Table& t : tables) {
        if (t.keyColumn.isEmpty())
            continue;
        const QString seq = h.value(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = '%1'")
                                        .arg(QString(t.file).replace(u'\'', QStringLiteral("''"))));
        const QString highest =
            h.value(QStringLiteral("SELECT MAX(%1) FROM %2").arg(quotedName(t.keyColumn), quotedName(t.file)));
        if (!seq.isEmpty() && seq.toLongLong() > highest.toLongLong())
            c.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), ?, true)"),
                      {t.schema + u'.' + t.name, t.keyColumn.toLower(), seq.toLongLong()});
    }
}

// The workstations' hold on a file: every program that has it open keeps a shared lock on one byte of the
// engine's shared-memory file beside it (-shm) for as long as it does, and one that opens it takes that
// lock first. Holding the byte locked for writing, made first where no program has made the file yet, tells
// an open workstation by the refusal and keeps any other from opening the hospital until the move ends.
class WorkstationsKeptOut {
public:
    explicit WorkstationsKeptOut(const QString& file) : m_path(file + QStringLiteral("-shm")) {
        m_made = !QFileInfo::exists(m_path);
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0)
            throw db::DbError(QStringLiteral("The hospital database %1 could not be held for the move: %2 cannot "
                                             "be opened by this user.")
                                  .arg(file, m_path));
        struct flock byte {};
        byte.l_type = F_WRLCK;
        byte.l_whence = SEEK_SET;
        byte.l_start = 128; // the engine's mark of the programs that have the file open
        byte.l_len = 1;
        if (::fcntl(m_fd, F_SETLK, &byte) != 0) {
            release();
            throw db::DbError(QStringLiteral("The hospital database %1 is open on a workstation: close pulmo on "
                                             "every workstation that uses it, then move it again.")
                                  .arg(file));
        }
    }
    ~WorkstationsKeptOut() { release(); }
    WorkstationsKeptOut(const WorkstationsKeptOut&) = delete;
    WorkstationsKeptOut& operator=(const WorkstationsKeptOut&) = delete;

private:
    void release() {
        if (m_made)
            QFile::remove(m_path);
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    QString m_path;
    int m_fd = -1;
    bool m_made = false;
};

} // namespace

MoveReport moveToServer(const QString& folder, const QString& address,
                        const std::function<void(const QString&)>& say) {
    ensureRegistered();
    if (!db::Connection::isServerAddress(address))
        throw db::DbError(QStringLiteral("%1 names no PostgreSQL server's database: name it as "
                                         "postgresql://user@host:port/database.")
                              .arg(address));
    const QString file = QFileInfo(databaseFile(folder)).absoluteFilePath();
    if (!QFileInfo(file).isFile() || QFileInfo(file).size() == 0)
        throw db::DbError(QStringLiteral("There is no hospital database %1 to move: name its folder by "
                                         "PULMO_DATABASE, as the workstations do.")
                              .arg(file));
    // The whole file held from its first read to the end: refused while a workstation has it open, and
    // no workstation opens it or writes into it meanwhile. This handle reads it in the engine's exclusive
    // mode, which keeps its log's index in its own memory and never opens the shared one.
    const WorkstationsKeptOut kept(file);
    const Handle h(file, SQLITE_OPEN_READWRITE);
    sqlite3_busy_timeout(h.get(), 3000);
    h.column(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    if (const int rc = sqlite3_exec(h.get(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            throw db::DbError(QStringLiteral("The hospital database %1 is open on a workstation: close pulmo on "
                                             "every workstation that uses it, then move it again.")
                                  .arg(file));
        h.fail(QStringLiteral("The hospital database %1 could not be held for the move").arg(file));
    }
    const auto end = qScopeGuard([&h] { sqlite3_exec(h.get(), "ROLLBACK", nullptr, nullptr, nullptr); });
    if (const int version = h.value(QStringLiteral("PRAGMA user_version")).toInt(); version != schemaVersion())
        throw db::DbError(QStringLiteral("The hospital database %1 is of schema version %2, this program's is %3: "
                                         "open it once with this version of pulmo (or run pulmo-db create on its "
                                         "folder), then move it.")
                              .arg(file)
                              .arg(version)
                              .arg(schemaVersion()));
    if (h.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'pulmo_upgrade'")).toInt() > 0)
        throw db::DbError(QStringLiteral("The hospital database %1 holds an upgrade not finished: open it with "
                                         "pulmo to finish it, then move it.")
                              .arg(file));
    const QList<Table> tables = tablesOf(h);

    auto c = db::Connection::openPostgres(address);
    MoveReport report;
    {
        db::Transaction tx(*c);
        prepareEmptyServer(*c);
        compareSchemas(tables, serverColumns(*c));
        for (const Table& t : tables) {
            const qint64 rows = copyTable(h, *c, t);
            if (say && rows > 0)
                say(QStringLiteral("%1: %2 rows").arg(t.neutral).arg(rows));
            report.rows += rows;
        }
        QStringList differences;
        for (const Table& t : tables)
            if (const QString d = compareTable(h, *c, t, report.numbers); !d.isEmpty())
                differences << d;
        if (!differences.isEmpty())
            throw db::DbError(QStringLiteral("The server's rows differ from the file's: %1.")
                                  .arg(differences.join(QStringLiteral("; "))));
        continueKeyCounters(*c);
        carryKeyCounters(h, *c, tables);
        tx.commit();
    }
    report.tables = int(tables.size());
    return report;
}

} // namespace hospitaldb
