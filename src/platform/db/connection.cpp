#include "platform/db/connection.h"

#include "platform/db/boundaryhooks.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/pqlib.h"
#include "platform/db/registry.h"
#include "platform/db/sqlscanner.h"

#include "platform/forms/clock.h"
#include "platform/forms/status.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QSysInfo>
#include <QUrl>
#include <QUrlQuery>
#include <QVarLengthArray>
#include <algorithm>
#include <optional>
#include <poll.h>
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

// Opening a lost connection again: the first try at once, then after pauses growing to two seconds, for
// about half a minute in all: a server that crashed and was started again is back within it (its recovery
// alone takes seconds), and the step in hand then goes on.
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

// How many prepared statements a connection keeps (the embedded engine's, or on the server's session).
constexpr qsizetype kKeptStatements = 400;

// The embedded file's log is copied into the file once it holds this many pages (16 MiB of 4 KiB pages,
// the most one block of the log's index maps; SQLite's own default is 1,000), and the log's start again
// is given up on after this many milliseconds of waiting for the other workstations. A save writes the
// same few dozen pages again and again, so a longer log copies each of them once for more saves, and its
// syncs come less often.
constexpr int kLogPages = 4000;
constexpr qint64 kLogCopyWait = 200;

// Waiting for another workstation's write on the embedded file. SQLite's own wait sleeps ever longer, up
// to a tenth of a second at a time, and so finds the file free long after the other save ended; with
// several workstations saving at once the file stood idle most of the time. Short sleeps take it as soon
// as it is free. Gives up after 15 seconds, as the busy timeout did. A wait longer than a blink is said on
// the status line, and counted there each second, so that the user knows what the step waits for; each
// word stands only a little longer than the next is due, so the line clears itself once the wait is over.
thread_local bool tCopyingTheLog = false;
constexpr qint64 kFileWait = Connection::kLockWaitMs;
thread_local qint64 tFileWait = kFileWait; // shorter inside withShortWait()
constexpr qint64 kWaitSaid = 250;

// What the status line says while a step waits for another workstation's work: on the embedded engine for
// the whole file, on the server for part of the database (a row, a table); counted in seconds up to the
// longest wait.
QString waitingStatus(bool part, qint64 second) {
    return QStringLiteral("Another workstation holds %1the hospital database: waiting for it to finish (%2 of at "
                          "most %3 seconds)…")
        .arg(part ? QStringLiteral("part of ") : QString())
        .arg(qMin(second, qint64(Connection::kLockWaitMs / 1000)))
        .arg(Connection::kLockWaitMs / 1000);
}

// What it says when the step gave up waiting.
QString stoppedWaitingStatus(bool part) {
    return QStringLiteral("Another workstation still holds %1the hospital database; the step stopped waiting for it.")
        .arg(part ? QStringLiteral("part of ") : QString());
}

// Says a wait on the status line from inside the embedded engine's own wait: nothing thrown there (by the
// status line's listener or a window's painting) may pass through the engine's C frames, so a failure is
// logged and the wait goes on.
void sayWhileTheFileWaits(const QString& text, int timeoutMs) {
    try {
        forms::showStatus(text, timeoutMs);
    } catch (const std::exception& e) {
        qWarning("while waiting for the hospital database: %s", e.what());
    } catch (...) {
        qWarning("while waiting for the hospital database: a failure while saying so");
    }
}

int waitForTheFile(void*, int count) {
    thread_local QElapsedTimer waited;
    thread_local qint64 said = 0; // the seconds the status line counted last
    if (count == 0) {
        waited.start();
        said = 0;
    }
    const qint64 elapsed = waited.elapsed();
    if (elapsed > (tCopyingTheLog ? kLogCopyWait : tFileWait)) {
        if (said > 0)
            sayWhileTheFileWaits(stoppedWaitingStatus(false), 5000);
        return 0;
    }
    if (!tCopyingTheLog && elapsed >= kWaitSaid && elapsed / 1000 + 1 != said) {
        said = elapsed / 1000 + 1;
        sayWhileTheFileWaits(waitingStatus(false, said), 1500);
    }
    QThread::usleep(count < 20 ? 250 : 1000);
    return 1;
}

// After a commit, with the file free again: a log of kLogPages pages or more is copied into the database,
// and the log is started again from its beginning. SQLite's own copy goes only as far as no other
// workstation still reads and never starts the log again while one does; with several workstations
// saving at once the log so grew past its size for good, and every commit after that copied and synced
// the file again. Here the copy is made in two steps. First everything the log holds is copied and
// synced while the other workstations go on writing (the log only grows at its end meanwhile). Then,
// with the file held for writing, the few pages written during that copy are copied too, and once no
// other workstation reads the log any more it is started again; holding the others up only for that
// remainder, not for the whole copy and its syncs. The wait is brief: when the others keep the file
// longer, the log is left as it is and the next commit tries again. The commit itself is done either
// way: its answer stays a success.
int copyTheLog(void*, sqlite3* handle, const char* database, int pages) {
    if (pages < kLogPages)
        return SQLITE_OK;
    if (sqlite3_wal_checkpoint_v2(handle, database, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK)
        return SQLITE_OK; // another workstation is copying the log already
    tCopyingTheLog = true;
    sqlite3_wal_checkpoint_v2(handle, database, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    tCopyingTheLog = false;
    return SQLITE_OK;
}

// A statement that only reads: sent again after a lost connection, it cannot do anything twice (the
// server's functions that statements call only compute).
bool onlyReads(const QString& sql) {
    for (const sql::Token& t : sql::scan(sql)) {
        if (t.isCode())
            return t.isWord(u"SELECT");
    }
    return false;
}

// The server's own word that it ended the session (its administrator, a shutdown, a crash of another
// process) or that the connection failed: the socket may close only a moment after the answer comes.
bool endedByServer(const QSqlError& e) {
    const QString state = e.nativeErrorCode();
    return state.startsWith(QLatin1String("57P0")) || state.startsWith(QLatin1String("08"));
}

// The server's handle of a session of Qt's driver (a connection moved onto it for a tool; see sqlDatabase()).
// The connection's own statements take m_server, whichever opened it.
PGconn* driverHandle(const QSqlDatabase& db) {
    return *static_cast<PGconn* const*>(db.driver()->handle().data());
}

// libpq's answer to one statement, let go of with it.
using ServerResult = std::unique_ptr<PGresult, decltype(PqLibrary::PQclear)>;

// A server's failure in its own words with its state code, as the driver gives it.
QString serverFailure(PGconn* handle, const PGresult* result) {
    QString text = QString::fromUtf8(pq().PQerrorMessage(handle));
    const char* state = result ? pq().PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    if (state)
        text += QStringLiteral("(%1)").arg(QLatin1String(state));
    return text.isEmpty() ? QStringLiteral("Unknown database error") : text;
}

// The server's word that it ended the session or that the connection failed (see endedByServer).
bool serverEnded(PGconn* handle, const PGresult* result) {
    const char* state = result ? pq().PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QLatin1String code(state ? state : "");
    return pq().PQstatus(handle) == CONNECTION_BAD || code.startsWith(QLatin1String("57P0")) ||
           code.startsWith(QLatin1String("08"));
}

// A value that stands for a null: none, or a null text, bytes or date, as the driver takes them.
bool isNullValue(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime*>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime*>(v.constData())->isNull();
    default:
        return false;
    }
}

// A statement's values as the server is sent them: text in the form the server reads for the type it
// gives the marker, bytes as bytes, a null as a null.
struct ServerValues {
    QList<QByteArray> data;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;

    ServerValues(const Dialect& dialect, const QVariantList& params) {
        data.reserve(params.size());
        std::vector<bool> nulls;
        for (const QVariant& given : params) {
            const QVariant v = dialect.bindValue(given);
            const bool null = isNullValue(v);
            nulls.push_back(null);
            formats.push_back(!null && v.typeId() == QMetaType::QByteArray ? 1 : 0);
            if (null) {
                data << QByteArray();
            } else if (v.typeId() == QMetaType::QByteArray) {
                data << v.toByteArray();
            } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
                const double d = v.toDouble();
                data << (qIsNaN(d)   ? QByteArray("NaN")
                         : qIsInf(d) ? QByteArray(d > 0 ? "Infinity" : "-Infinity")
                                     : QByteArray::number(d, 'g', QLocale::FloatingPointShortest));
            } else {
                data << v.toString().toUtf8();
            }
        }
        for (qsizetype i = 0; i < params.size(); ++i) {
            values.push_back(nulls[size_t(i)] ? nullptr : data[i].constData());
            lengths.push_back(int(data[i].size()));
        }
    }
};

// The statement's text with its markers numbered ($1, $2, …) as the server takes them.
QByteArray numberedMarkers(const QString& translated) {
    QString out;
    out.reserve(translated.size() + 16);
    int n = 0;
    for (const sql::Token& t : sql::scan(translated))
        out += t.isSymbol(u"?") ? QStringLiteral("$%1").arg(++n) : t.text;
    return out.toUtf8();
}

// One value of a server's answer as the program reads it: as the driver would hand it over (by the
// column's type: whole numbers, reals, text, dates as text) and the dialect would read it. A null keeps
// its column's type, as the driver's does.
QVariant serverValue(const PGresult* r, int row, int column, Oid type) {
    enum : Oid {
        Bool = 16, Bytea = 17, Int8 = 20, Int2 = 21, Int4 = 23, Float4 = 700, Float8 = 701,
        Date = 1082, Time = 1083, Timestamp = 1114, TimestampTz = 1184, Numeric = 1700
    };
    const bool null = pq().PQgetisnull(r, row, column);
    const char* v = pq().PQgetvalue(r, row, column);
    const int length = pq().PQgetlength(r, row, column);
    switch (type) {
    case Bool:
        return null ? QVariant(QMetaType::fromType<bool>()) : QVariant(qlonglong(v[0] == 't' ? 1 : 0));
    case Int2:
    case Int4:
        return null ? QVariant(QMetaType::fromType<int>()) : QVariant(qlonglong(QByteArrayView(v, length).toInt()));
    case Int8:
        return null ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(QByteArrayView(v, length).toLongLong());
    case Float4:
    case Float8:
    case Numeric: {
        if (null)
            return QVariant(QMetaType::fromType<double>());
        bool ok = false;
        const double d = QByteArrayView(v, length).toDouble(&ok);
        if (ok)
            return d;
        if (qstricmp(v, "NaN") == 0)
            return qQNaN();
        if (qstricmp(v, "Infinity") == 0)
            return qInf();
        if (qstricmp(v, "-Infinity") == 0)
            return -qInf();
        return QVariant();
    }
    case Date:
        return null ? QVariant(QMetaType::fromType<QDate>())
                    : QVariant(QDate::fromString(QLatin1String(v, length), Qt::ISODate).toString(QStringLiteral("yyyy-MM-dd")));
    case Time:
        return null ? QVariant(QMetaType::fromType<QTime>())
                    : QVariant(QTime::fromString(QLatin1String(v, length), Qt::ISODate).toString(QStringLiteral("HH:mm:ss")));
    case Timestamp:
    case TimestampTz: {
        if (null)
            return QVariant(QMetaType::fromType<QDateTime>());
        // The server writes a whole hour's offset as "+08", which the ISO form takes only as "+08:00".
        QString text = QString::fromLatin1(v, length);
        if (text.size() > 3 && (text[text.size() - 3] == u'+' || text[text.size() - 3] == u'-') &&
            text.indexOf(u':', text.size() - 3) < 0)
            text += QStringLiteral(":00");
        // A moment with its zone is told in this workstation's time, as the driver tells it.
        const QDateTime at = QDateTime::fromString(text, Qt::ISODate);
        return (type == TimestampTz ? at.toLocalTime() : at).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case Bytea: {
        if (null)
            return QVariant(QMetaType::fromType<QByteArray>());
        size_t size = 0;
        unsigned char* bytes = pq().PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &size);
        const QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
        pq().PQfreemem(bytes);
        return out;
    }
    default:
        return null ? QVariant(QMetaType::fromType<QString>()) : QVariant(QString::fromUtf8(v, length));
    }
}

// The failure of a COMMIT, or of a write outside a transaction, whose answer went with the connection.
DbError unknownOutcome(const QString& engineText, const QString& sql, bool stillAway) {
    QString text = QStringLiteral("The connection to the hospital database was lost as the change was being "
                                  "committed: whether it was kept cannot be told until the data is looked at.");
    text += stillAway ? QStringLiteral(" The database does not answer yet; the next step tries again.")
                      : QStringLiteral(" The connection is open again.");
    return DbError(text + u'\n' + engineText, sql, DbError::Kind::CommitUnknown);
}

} // namespace

std::shared_ptr<Connection> Connection::openSqlite(const QString& file, Opening when) {
    std::shared_ptr<Connection> c(new Connection);
    c->m_name = QStringLiteral("pulmo-%1").arg(gCounter.fetchAndAddRelaxed(1));
    c->m_file = file;
    c->m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c->m_name);
    c->m_db.setDatabaseName(file);
    c->m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    c->m_waitingForFirstStatement = true;
    if (when == Opening::Now)
        c->start();
    joinBoundary(c.get());
    return c;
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

namespace {
// A server session's settings, given as it is opened (no exchange of their own): text in UTF-8 and dates in
// ISO form, bytes as the driver reads them; names without a database are CLINICAL_AREA's; a lock held by
// another workstation is waited for, not forever. The planner prices a page read out of order as a page
// read from memory or a solid-state disk costs (where the hospital's working set lives), not as a disk
// head's seek (its default, 4): at that price it read the whole request table or patient file to meet a
// family name's few hundred patients, or a report's month, rather than probe their indexes.
const QByteArray kSessionOptions = "-c DateStyle=ISO -c bytea_output=escape -c search_path=clinical_area,public "
                                   "-c client_min_messages=warning -c lock_timeout=" +
                                   QByteArray::number(Connection::kLockWaitMs) + "ms -c random_page_cost=1.1";
// The same for a session of Qt's driver, which sets the encoding, the dates and the bytes itself.
const QString kDriverSessionSettings =
    QStringLiteral("SET search_path TO clinical_area, public; SET client_min_messages TO warning; "
                   "SET lock_timeout TO '%1ms'; SET random_page_cost TO 1.1")
        .arg(Connection::kLockWaitMs);
} // namespace

bool Connection::openEngine(int timeoutSeconds, QString& error) {
    if (m_dialect->engine() == Engine::Sqlite) {
        m_db.close();
        if (m_db.open())
            return true;
        error = errorText(m_db.lastError());
        return false;
    }
    closeServer();
    if (m_serverThroughDriver) {
        m_db.setConnectOptions(QStringLiteral("connect_timeout=%1;application_name=pulmo").arg(timeoutSeconds));
        if (!m_db.open()) {
            error = errorText(m_db.lastError());
            return false;
        }
        m_server = driverHandle(m_db);
        return true;
    }
    m_server = connectToServer(timeoutSeconds, error);
    return m_server != nullptr;
}

PGconn* Connection::connectToServer(int timeoutSeconds, QString& error) const {
    QList<QByteArray> keys{"dbname", "application_name", "client_encoding", "options", "connect_timeout"};
    // Options the site gives every client (PGOPTIONS, which the opening's own would replace) go first.
    const QByteArray siteOptions = qgetenv("PGOPTIONS").trimmed();
    QList<QByteArray> values{m_address.database.toUtf8(), "pulmo", "UTF8",
                             siteOptions.isEmpty() ? QByteArray(kSessionOptions) : siteOptions + ' ' + kSessionOptions,
                             QByteArray::number(timeoutSeconds)};
    const auto given = [&](const char* key, const QByteArray& value) {
        if (!value.isEmpty()) {
            keys << key;
            values << value;
        }
    };
    given("host", m_address.host.toUtf8());
    given("port", m_address.port > 0 ? QByteArray::number(m_address.port) : QByteArray());
    given("user", m_address.user.toUtf8());
    std::vector<const char*> k, v;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i].constData());
        v.push_back(values[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    PGconn* handle = pq().PQconnectdbParams(k.data(), v.data(), 0);
    if (!handle) {
        error = QStringLiteral("The PostgreSQL client library could not make a connection.");
        return nullptr;
    }
    if (pq().PQstatus(handle) != CONNECTION_OK) {
        error = QString::fromUtf8(pq().PQerrorMessage(handle));
        pq().PQfinish(handle);
        return nullptr;
    }
    return handle;
}

void Connection::closeServer() {
    if (m_serverThroughDriver)
        m_db.close();
    else if (m_server)
        pq().PQfinish(m_server);
    m_server = nullptr;
}

QSqlDatabase& Connection::sqlDatabase() {
    if (m_dialect->engine() != Engine::Postgres || m_serverThroughDriver || m_name.isEmpty())
        return m_db;
    if (m_depth > 0)
        throw DbError(QStringLiteral("The driver's connection is opened outside a transaction only."));
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    if (!m_db.isValid())
        throw DbError(QStringLiteral("The PostgreSQL driver of Qt is not installed (libqt6sql6-psql)."));
    m_db.setHostName(m_address.host);
    if (m_address.port > 0)
        m_db.setPort(m_address.port);
    m_db.setDatabaseName(m_address.database);
    m_db.setUserName(m_address.user);
    const bool opened = m_server != nullptr;
    dropStatements();
    closeServer();
    m_serverThroughDriver = true;
    if (opened) {
        m_waitingForFirstStatement = true;
        start();
    }
    return m_db;
}

std::shared_ptr<Connection> Connection::openPostgres(const QString& url, Opening when) {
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
    if (host.isEmpty())
        host = u.host(QUrl::FullyDecoded);
    // Opened with libpq itself: the driver would send six statements of its own as it opens the session.
    pq();
    c->m_address = {host, u.port(), u.path().mid(1), u.userName(QUrl::FullyDecoded)};
    c->m_waitingForFirstStatement = true;
    if (when == Opening::Now)
        c->start();
    joinBoundary(c.get());
    return c;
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

bool Connection::isBusyFailure(const QString& engineText) {
    const QString t = engineText.toLower();
    for (const char* words : {"database is locked", "database table is locked", "busy", "deadlock detected",
                              "could not serialize", "lock timeout", "canceling statement due to lock timeout"}) {
        if (t.contains(QLatin1String(words)))
            return true;
    }
    return false;
}

namespace {
const QString kStopped = QStringLiteral("Stopped as you asked: the statement was cancelled before it finished.");
}

bool Connection::isCancelledFailure(const QString& engineText) {
    return engineText.startsWith(kStopped);
}

bool Connection::keepWaiting() {
    if (m_cancelled)
        return false;
    if (!m_waiting)
        return true;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_lastWaitMs < 40)
        return true;
    m_lastWaitMs = now;
    m_inWaitCallback = true;
    const auto back = qScopeGuard([this] { m_inWaitCallback = false; });
    if (!m_waiting())
        m_cancelled = true;
    return !m_cancelled;
}

int Connection::embeddedProgress(void* connection) {
    return static_cast<Connection*>(connection)->keepWaiting() ? 0 : 1;
}

pg_result* Connection::awaitServer(const std::function<int(PGconn*)>& send, bool waited) {
    PGconn* handle = m_server;
    while (PGresult* unread = pq().PQgetResult(handle))
        pq().PQclear(unread);
    if (!send(handle))
        return nullptr;
    QElapsedTimer running;
    running.start();
    qint64 drawn = 0;  // the quarter second of the wait the windows were drawn at last
    qint64 looked = 0; // the second of the wait the server was last asked whether it waits for a lock (from 1)
    bool askable = true; // the server answered that question (a probe that fails is not tried again in this wait)
    bool said = false; // a wait for another session's lock was said on the status line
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
        if (askable && elapsed / 1000 + 1 != looked) {
            looked = elapsed / 1000 + 1;
            const std::optional<bool> locked = waitsForALock();
            askable = locked.has_value();
            if (locked.value_or(false)) {
                said = true;
                drawn = elapsed / kWaitSaid;
                aside([&] { forms::showStatus(waitingStatus(true, looked), 1500); }); // draws the windows too
                continue;
            }
        }
        // A report's caller keeps its windows drawn itself.
        if (!waited && elapsed / kWaitSaid != drawn) {
            drawn = elapsed / kWaitSaid;
            aside(forms::drawWindows);
        }
    }
    PGresult* last = nullptr;
    while (PGresult* r = pq().PQgetResult(handle)) {
        if (last)
            pq().PQclear(last);
        last = r;
    }
    if (said) {
        // The line is cleared once the wait is over, or says that the server gave up waiting.
        const char* state = last ? pq().PQresultErrorField(last, PG_DIAG_SQLSTATE) : nullptr;
        const bool gaveUp = state && qstrcmp(state, "55P03") == 0;
        aside([gaveUp] { forms::showStatus(gaveUp ? stoppedWaitingStatus(true) : QString(), gaveUp ? 5000 : 0); });
    }
    return last;
}

void Connection::refuseWhileWaiting(const QString& sql) const {
    if (!m_inWaitCallback)
        return;
    throw DbError(m_inWaitedStatement
                      ? QStringLiteral("The connection is busy reading a report; try again when it is done.")
                      : QStringLiteral("The connection is busy waiting for the hospital database's answer to a "
                                       "step; try again when it is done."),
                  sql);
}

std::optional<bool> Connection::waitsForALock() {
    if (m_sessionPid == 0)
        return std::nullopt;
    if (!m_lockProbe) {
        QString error;
        m_lockProbe = connectToServer(2, error);
        if (!m_lockProbe) {
            qWarning("could not ask %s whether a statement waits for a lock: %s", qPrintable(m_file),
                     qPrintable(error));
            return std::nullopt;
        }
    }
    // Asked without waiting long for the answer: a server that does not answer the probe at once is not
    // waited for a second time in the same wait.
    constexpr qint64 kProbeWait = 1000;
    PGconn* probe = m_lockProbe;
    const QByteArray pid = QByteArray::number(m_sessionPid);
    const char* values[] = {pid.constData()};
    bool answered = pq().PQsendQueryParams(probe, "SELECT cardinality(pg_blocking_pids($1)) > 0", 1, nullptr, values,
                                           nullptr, nullptr, 0) != 0;
    QElapsedTimer asked;
    asked.start();
    while (answered && pq().PQisBusy(probe)) {
        pollfd p{pq().PQsocket(probe), POLLIN, 0};
        const qint64 left = kProbeWait - asked.elapsed();
        answered = p.fd >= 0 && left > 0 && ::poll(&p, 1, int(left)) > 0 && pq().PQconsumeInput(probe) != 0;
    }
    bool waits = false;
    if (answered) {
        answered = false;
        while (PGresult* r = pq().PQgetResult(probe)) {
            if (pq().PQresultStatus(r) == PGRES_TUPLES_OK && pq().PQntuples(r) == 1) {
                waits = pq().PQgetvalue(r, 0, 0)[0] == 't';
                answered = true;
            }
            pq().PQclear(r);
        }
    }
    if (!answered) {
        closeLockProbe(); // opened again by the next wait
        return std::nullopt;
    }
    return waits;
}

void Connection::closeLockProbe() {
    if (m_lockProbe)
        pq().PQfinish(m_lockProbe);
    m_lockProbe = nullptr;
}

Connection::~Connection() {
    close();
}

bool Connection::isOpen() const {
    return !m_name.isEmpty() && (m_dialect->engine() == Engine::Postgres || m_db.isValid());
}

void Connection::close() {
    if (m_name.isEmpty())
        return;
    leaveBoundary(this);
    dropStatements();
    closeLockProbe();
    if (m_dialect->engine() == Engine::Postgres) {
        if (m_server && m_depth > 0 && !m_lost && !m_transactionLost)
            pq().PQclear(pq().PQexec(m_server, "ROLLBACK"));
        closeServer();
    } else if (m_db.isOpen()) {
        if (m_depth > 0 && !m_lost && !m_transactionLost)
            m_db.rollback();
        m_db.close();
    }
    m_depth = 0;
    m_transactionLost = false;
    // A server's connection of libpq's own was never one of Qt's.
    if (m_dialect->engine() == Engine::Sqlite || m_serverThroughDriver) {
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    m_name.clear();
}

void Connection::setUp() {
    if (m_dialect->engine() == Engine::Sqlite) {
        // A page cache of up to 64 MiB (the engine's own is 2 MiB): the census, a name search or a report
        // that looks a few hundred patients up in a file of hundreds of thousands otherwise reads most of
        // its pages from the operating system again at every run. The engine's temporary files in memory:
        // a save point (a save inside a caller's transaction, a procedure's own) keeps the pages it changes
        // there, which otherwise went to a file, a system call for each page, past its first 64 KiB.
        runScript(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF; "
                                 "PRAGMA cache_size=-65536; PRAGMA temp_store=MEMORY;"),
                  {});
        installServerFunctions();
        auto* handle = *static_cast<sqlite3**>(m_db.driver()->handle().data());
        sqlite3_busy_handler(handle, waitForTheFile, nullptr);
        sqlite3_wal_hook(handle, copyTheLog, nullptr);
        return;
    }
    // The session's settings came with its opening (kSessionOptions); a session of the driver's is given
    // them here.
    if (m_serverThroughDriver)
        runScript(kDriverSessionSettings, {});
    m_pinnedClock.clear();
    // The workstation's name answers host_name(). The session's start is read from the server's activity
    // function for this one process: its view joins every session's row to the databases and roles, which
    // a new session first loads from the catalogs (twice the time of the whole opening's other statements).
    PGconn* handle = m_server;
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const char* values[] = {host.constData()};
    const ServerResult result(
        pq().PQexecParams(handle,
                     "SELECT set_config('pulmo.host', $1, false), pg_backend_pid(), "
                     "(SELECT CAST(backend_start AS text) FROM pg_stat_get_activity(pg_backend_pid()))",
                     1, nullptr, values, nullptr, nullptr, 0),
        pq().PQclear);
    if (!result || pq().PQresultStatus(result.get()) != PGRES_TUPLES_OK || pq().PQntuples(result.get()) != 1)
        throw DbError(serverFailure(handle, result.get()), QStringLiteral("session set-up"));
    m_sessionPid = QByteArrayView(pq().PQgetvalue(result.get(), 0, 1)).toLongLong();
    m_sessionStart = QString::fromUtf8(pq().PQgetvalue(result.get(), 0, 2));
}

bool Connection::gone() {
    if (m_dialect->engine() == Engine::Postgres) {
        PGconn* pg = m_server;
        if (!pg)
            return true;
        // A server that ended the session sends its farewell and closes the socket; libpq sees the end only
        // when it reads past the farewell: read on, without waiting, while there is something to read.
        if (pq().PQstatus(pg) != CONNECTION_BAD && pq().PQtransactionStatus(pg) != PQTRANS_ACTIVE) {
            for (int i = 0; i < 4; ++i) {
                pollfd p{pq().PQsocket(pg), POLLIN, 0};
                if (p.fd < 0 || ::poll(&p, 1, 0) <= 0 || pq().PQconsumeInput(pg) == 0)
                    break;
            }
        }
        return pq().PQstatus(pg) == CONNECTION_BAD;
    }
    if (!m_db.isOpen())
        return true;
    const QVariant handle = m_db.driver()->handle();
    auto* lite = *static_cast<sqlite3* const*>(handle.data());
    if (!lite)
        return true;
    const int code = sqlite3_errcode(lite) & 0xff;
    return code == SQLITE_IOERR || code == SQLITE_CANTOPEN;
}

void Connection::lose() {
    qWarning("the connection to %s was lost", qPrintable(m_file));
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

void Connection::reopen() {
    const int tries = m_stayedAway ? 1 : kReopenTries;
    const qint64 oldPid = m_sessionPid;
    const QString oldStart = m_sessionStart;
    QString error;
    QElapsedTimer waited;
    waited.start();
    for (int i = 0; i < tries; ++i) {
        // Tries that each wait for a server that does not answer at all stop at the same half minute.
        if (i > 0 && waited.elapsed() + reopenPause(i) > kReopenWait + kReopenLongestPause)
            break;
        if (tries > 1)
            forms::showStatus(QStringLiteral("The connection to the hospital database was lost. Opening it again "
                                             "(try %1 of %2)…")
                                  .arg(i + 1)
                                  .arg(tries));
        if (tries > 1 && reopenPause(i) > 0)
            QThread::msleep(reopenPause(i));
        dropStatements();
        if (!openEngine(5, error))
            continue;
        try {
            setUp();
            if (m_dialect->engine() == Engine::Postgres && oldPid != 0)
                awaitEndOfSession(oldPid, oldStart);
        } catch (const DbError& e) {
            error = e.message();
            continue;
        }
        m_lost = false;
        m_stayedAway = false;
        qWarning("the connection to %s is open again", qPrintable(m_file));
        forms::showStatus(QStringLiteral("The connection to the hospital database is open again."), 10000);
        return;
    }
    m_stayedAway = true;
    m_lostReason = error;
    forms::showStatus(QStringLiteral("The hospital database does not answer. The next step tries again."));
    throw lostError(error, {}, m_depth > 0);
}

void Connection::awaitEndOfSession(qint64 pid, const QString& started) {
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
    bool ended = false;
    while (stillThere()) {
        if (!ended && waited.elapsed() > 5000) {
            const char* values[] = {process.constData()};
            pq().PQclear(pq().PQexecParams(m_server, "SELECT pg_terminate_backend($1)", 1, nullptr, values, nullptr,
                                           nullptr, 0));
            ended = true;
        }
        if (waited.elapsed() > 15000)
            throw DbError(QStringLiteral("The session the lost connection had is still running on the server."));
        QThread::msleep(20);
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
        QString failure;
        bool lost = false;
        bool sent = false;
        if (m_dialect->engine() == Engine::Postgres && !followClock(sql, failure)) {
            lost = gone();
        } else if (m_dialect->engine() == Engine::Postgres) {
            // libpq's own calls: the statement (or its prepared name), its values and its run go out
            // together and the whole answer comes back in one exchange (the driver prepares, runs and lets
            // go of a statement in three, and hands its rows over one result at a time).
            ServerStatement& statement = serverStatement(sql);
            if (m_trace)
                m_trace(statement.translated, params);
            const ServerValues values(*m_dialect, params);
            PGconn* handle = m_server;
            sent = true;
            // A statement the caller waits on with its progress shown goes out as one of its own (such a
            // statement is a report's, run once a print).
            const ServerResult result(
                waited ? awaitServer(
                             [&](PGconn* h) {
                                 return pq().PQsendQueryParams(h, statement.text.constData(), int(params.size()),
                                                               nullptr, values.values.data(), values.lengths.data(),
                                                               values.formats.data(), 0);
                             },
                             true)
                       : runOnServer(statement, values.values.data(), values.lengths.data(), values.formats.data(),
                                     int(params.size())),
                pq().PQclear);
            if (waited && m_cancelled)
                throw DbError(kStopped, sql);
            const ExecStatusType status = result ? pq().PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
            if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
                read(Answer{nullptr, result.get(), &statement});
                return;
            }
            failure = serverFailure(handle, result.get());
            lost = serverEnded(handle, result.get()) || gone();
        } else {
            // A waited statement asks keepWaiting() every few thousand steps of the engine; a cancel
            // interrupts it there.
            sqlite3* embedded = waited ? *static_cast<sqlite3**>(m_db.driver()->handle().data()) : nullptr;
            if (embedded)
                sqlite3_progress_handler(embedded, 4000, &Connection::embeddedProgress, this);
            const auto progressOff = qScopeGuard([embedded] {
                if (embedded)
                    sqlite3_progress_handler(embedded, 0, nullptr, nullptr);
            });
            const std::shared_ptr<Prepared> kept = keptStatement(sql, int(params.size()));
            std::optional<QSqlQuery> own;
            if (!kept)
                own.emplace(m_db);
            QSqlQuery& q = kept ? kept->query : *own;
            const QString translated = kept ? kept->translated : m_dialect->translate(sql);
            // A kept statement is reset after each run, however it ends: one left reading would hold
            // the file's snapshot open.
            const auto release = qScopeGuard([&] {
                if (kept) {
                    kept->query.finish();
                    kept->inUse = false;
                }
            });
            if (m_trace)
                m_trace(translated, params);
            bool ok = true;
            if (!kept) {
                q.setForwardOnly(true);
                ok = q.prepare(translated);
            }
            if (ok) {
                for (const QVariant& p : params)
                    q.addBindValue(m_dialect->bindValue(p));
                sent = true;
                ok = q.exec();
            }
            if (ok) {
                read(Answer{&q, nullptr, nullptr});
                ok = !q.lastError().isValid();
            }
            if (ok)
                return;
            if (waited && m_cancelled)
                throw DbError(kStopped, sql);
            failure = errorText(q.lastError());
            // A statement that failed is prepared anew the next time.
            if (kept)
                m_kept.remove(sql);
            lost = endedByServer(q.lastError()) || gone();
        } // the statement is let go before the connection is opened again
        if (!lost)
            throw DbError(failure, sql);
        const bool inTransaction = m_depth > 0;
        lose();
        // A write outside a transaction commits itself: once sent, whether it was kept cannot be told.
        if (!inTransaction && sent && !onlyReads(sql))
            throw unknownOutcome(failure, sql, m_lost);
        if (inTransaction || m_lost || again || !onlyReads(sql))
            throw lostError(failure, sql, inTransaction);
    }
}

Connection::ServerStatement& Connection::serverStatement(const QString& sql) {
    auto it = m_serverStatements.find(sql);
    if (it != m_serverStatements.end())
        return it.value();
    // The program's statements are a few hundred texts; one built with its values inside would otherwise
    // grow the store without end. Those prepared on the session stay (they are as many at most).
    if (m_serverStatements.size() >= kKeptStatements)
        m_serverStatements.removeIf([](const auto& kept) { return kept.value().prepared.isEmpty(); });
    ServerStatement s;
    s.translated = m_dialect->translate(sql);
    s.text = numberedMarkers(s.translated);
    return m_serverStatements.insert(sql, std::move(s)).value();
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
    if (statement.prepared.isEmpty())
        return awaitServer([&](PGconn* h) {
            return pq().PQsendQueryParams(h, statement.text.constData(), count, nullptr, values, lengths, formats, 0);
        });
    PGresult* result = awaitServer([&](PGconn* h) {
        return pq().PQsendQueryPrepared(h, statement.prepared.constData(), count, values, lengths, formats, 0);
    });
    const char* state = result ? pq().PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    if (state && qstrcmp(state, "26000") == 0) {
        // The session no longer has the program's prepared statements (they were let go of by a DEALLOCATE,
        // or a pool in between handed the connection another session): all are forgotten and made again.
        // Outside a transaction the statement is simply run again; inside one, the failure ended the
        // transaction, which is reported as such.
        forgetServerStatements();
        if (m_depth == 0) {
            pq().PQclear(result);
            return runOnServer(statement, values, lengths, formats, count);
        }
    } else if (state && qstrcmp(state, "0A000") == 0 &&
               QByteArrayView(pq().PQresultErrorMessage(result)).contains("cached plan must not change result type")) {
        // A table the statement reads whole (SELECT *) gained or lost a column since it was prepared: the
        // server refuses its kept form. It is prepared anew under another name (and the old one let go of
        // with the session); outside a transaction it simply runs again, inside one the failure is the
        // transaction's.
        statement.prepared.clear();
        statement.runs = 1;
        --m_preparedOnServer;
        if (m_depth == 0) {
            pq().PQclear(result);
            return runOnServer(statement, values, lengths, formats, count);
        }
    }
    return result;
}

void Connection::forgetServerStatements() {
    for (ServerStatement& s : m_serverStatements) {
        s.runs = 0;
        s.prepared.clear();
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

namespace {

// The embedded engine's rows read from its statement, after the driver ran it (the driver steps to the
// first row as it executes the statement, so that row is the statement's current one, or there is none).
// Each value is the one the driver would give, which the dialect reads as it is: a whole number 64-bit, a
// real double, text a string, bytes as bytes, a null a null text. The driver's own reading
// copies every row into a cache of its own and out again, value by value. A step that fails is thrown with
// the engine's words, as the driver's own reading reports it. False, nothing read, when the driver gave no
// statement.
bool readEmbeddedRows(QSqlQuery& q, const QString& sql, int width, QList<QVariantList>& rows) {
    const QVariant handle = q.result()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return false;
    sqlite3_stmt* stmt = *static_cast<sqlite3_stmt* const*>(handle.constData());
    if (!stmt)
        return false;
    if (sqlite3_data_count(stmt) == 0)
        return true; // no row: the driver met the statement's end
    for (int rc = SQLITE_ROW; rc != SQLITE_DONE; rc = sqlite3_step(stmt)) {
        if (rc != SQLITE_ROW)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt))), sql);
        QVariantList& row = rows.emplaceBack();
        row.reserve(width);
        for (int i = 0; i < width; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                row.emplaceBack(qlonglong(sqlite3_column_int64(stmt, i)));
                break;
            case SQLITE_FLOAT:
                row.emplaceBack(sqlite3_column_double(stmt, i));
                break;
            case SQLITE_NULL:
                row.emplaceBack(QMetaType::fromType<QString>());
                break;
            case SQLITE_BLOB:
                row.emplaceBack(
                    QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i)));
                break;
            default: {
                // Read as the file stores it, in UTF-8, and converted once: the engine's own UTF-16 of it is
                // made in a buffer of its own for every value, and copied again.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                row.emplaceBack(QString::fromUtf8(text, sqlite3_column_bytes(stmt, i)));
            }
            }
        }
    }
    return true;
}

} // namespace

Recordset Connection::open(const QString& sql, const QVariantList& params) {
    QStringList columns;
    QList<QVariantList> rows;
    run(sql, params, [&](const Answer& a) {
        columns.clear();
        rows.clear();
        if (a.result) {
            columns = serverColumns(a, sql);
            const int width = int(columns.size());
            const int count = pq().PQntuples(a.result);
            QVarLengthArray<Oid, 32> types;
            for (int i = 0; i < width; ++i)
                types.append(pq().PQftype(a.result, i));
            rows.reserve(count);
            for (int r = 0; r < count; ++r) {
                QVariantList& row = rows.emplaceBack();
                row.reserve(width);
                for (int i = 0; i < width; ++i)
                    row.emplaceBack(serverValue(a.result, r, i, types[i]));
            }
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
            value = pq().PQntuples(a.result) > 0 && pq().PQnfields(a.result) > 0 ? serverValue(a.result, 0, 0, pq().PQftype(a.result, 0))
                                                                         : QVariant();
        else
            value = a.query->next() ? m_dialect->readValue(a.query->value(0)) : QVariant();
    });
    return value;
}

int Connection::execute(const QString& sql, const QVariantList& params) {
    int changed = 0;
    run(sql, params, [&](const Answer& a) {
        changed = a.result ? QByteArrayView(pq().PQcmdTuples(a.result)).toInt() : a.query->numRowsAffected();
    });
    return changed;
}

bool Connection::followClock(const QString& sql, QString& failure) {
    // getdate() on the server reads the program's clock, as the stand-in's procedures do when they stamp
    // their rows (and as the embedded engine does): one clock for every time a save writes.
    if (!sql.contains(QStringLiteral("getdate"), Qt::CaseInsensitive))
        return true;
    const QString pinned = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (pinned == m_pinnedClock)
        return true;
    PGconn* handle = m_server;
    const QByteArray value = pinned.toUtf8();
    const char* values[] = {value.constData()};
    const ServerResult result(
        pq().PQexecParams(handle, "SELECT set_config('pulmo.clock', $1, false)", 1, nullptr, values, nullptr, nullptr, 0),
        pq().PQclear);
    if (!result || pq().PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
        failure = serverFailure(handle, result.get());
        return false;
    }
    m_pinnedClock = pinned;
    return true;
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
    const QString sql = forMessages;
    if (m_dialect->engine() == Engine::Postgres) {
        // libpq's own call: it stops at the first statement that fails and says which (the driver would
        // report the first statement's answer only).
        PGconn* handle = m_server;
        PGresult* result = pq().PQexec(handle, text.toUtf8().constData());
        const ExecStatusType status = pq().PQresultStatus(result);
        const QString message = QString::fromUtf8(pq().PQresultErrorMessage(result)).trimmed();
        pq().PQclear(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
            throw DbError(message.isEmpty() ? QStringLiteral("The script failed.") : message, sql);
        return;
    }
    auto* handle = *static_cast<sqlite3**>(m_db.driver()->handle().data());
    char* err = nullptr;
    if (sqlite3_exec(handle, text.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString message = QString::fromUtf8(err ? err : "script failed");
        sqlite3_free(err);
        throw DbError(message, sql);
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

void Connection::withShortWait(int wait, const std::function<void()>& step) {
    if (m_depth > 0) {
        step();
        return;
    }
    if (m_dialect->engine() == Engine::Sqlite) {
        tFileWait = wait;
        const auto usual = qScopeGuard([] { tFileWait = kFileWait; });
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
        if (m_dialect->engine() == Engine::Postgres) {
            // Through the statements' own exchange: a LOCK TABLE waits for another workstation as a row
            // does, said on the status line.
            PGconn* handle = m_server;
            const QByteArray text = sql.toUtf8();
            const ServerResult result(awaitServer([&](PGconn* h) {
                                          return pq().PQsendQueryParams(h, text.constData(), 0, nullptr, nullptr,
                                                                        nullptr, nullptr, 0);
                                      }),
                                      pq().PQclear);
            const ExecStatusType status = result ? pq().PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
            if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
                return;
            failure = serverFailure(handle, result.get());
            ended = serverEnded(handle, result.get());
        } else {
            QSqlQuery q(m_db);
            if (q.exec(sql))
                return;
            failure = errorText(q.lastError());
            ended = endedByServer(q.lastError());
        }
        if (!ended && !gone())
            throw DbError(failure, sql);
        const bool inTransaction = m_depth > 0;
        lose();
        if (inTransaction || m_lost || sent || !again)
            throw lostError(failure, sql, inTransaction);
    }
}

void Connection::begin() {
    // SQLite: the whole file is locked for writing at once. PostgreSQL: rows are locked as they are
    // written, and the counters' FOR UPDATE makes a read and its increment one step.
    if (m_depth == 0)
        command(m_dialect->engine() == Engine::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"),
                true);
    else
        command(QStringLiteral("SAVEPOINT level%1").arg(m_depth));
    ++m_depth;
}

void Connection::commit() {
    if (m_depth == 0)
        throw DbError(QStringLiteral("No transaction is open."));
    // Found gone before the COMMIT is sent: certainly not kept.
    ready(QStringLiteral("COMMIT"));
    // A server ends a transaction in which a statement failed with a rollback, and answers its COMMIT
    // as if all were well: that is told as the failure it is, never as a save.
    if (m_dialect->engine() == Engine::Postgres &&
        pq().PQtransactionStatus(m_server) == PQTRANS_INERROR) {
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
    if (m_dialect->engine() == Engine::Postgres) {
        const ServerResult result(pq().PQexec(m_server, "COMMIT"), pq().PQclear);
        if (result && pq().PQresultStatus(result.get()) == PGRES_COMMAND_OK) {
            m_depth = 0;
            return;
        }
        failure = serverFailure(m_server, result.get());
        ended = serverEnded(m_server, result.get());
    } else {
        QSqlQuery q(m_db);
        if (q.exec(QStringLiteral("COMMIT"))) {
            m_depth = 0;
            return;
        }
        failure = errorText(q.lastError());
        ended = endedByServer(q.lastError());
    }
    if (!ended && !gone())
        throw DbError(failure, QStringLiteral("COMMIT"));
    // The COMMIT went out and its answer never came: the transaction is over, kept or not.
    m_depth = 0;
    lose();
    throw unknownOutcome(failure, QStringLiteral("COMMIT"), m_lost);
}

void Connection::rollback() {
    if (m_depth == 0)
        return;
    --m_depth;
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
