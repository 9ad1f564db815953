// The server (PostgreSQL through libpq): opening a session and setting it up, a statement's run, the
// engine's commands and scripts, the clock a statement reads.

#include "platform/db/connection.h"

#include "platform/db/boundaryhooks.h"
#include "platform/db/driverfailure.h"
#include "platform/db/serverengine.h"
#include "platform/db/servervalues.h"
#include "platform/db/waiting.h"

#include "platform/forms/clock.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QTimeZone>
#include <QSysInfo>
#include <QUrl>
#include <QUrlQuery>
#include <utility>
#include <poll.h>

namespace db {

namespace {

// The server's clock is read again after an hour: this workstation's steady timer, which counts on from
// the last reading, may drift from it, and the server's own clock may have been set since.
constexpr qint64 kServerClockReadAgain = 3600 * 1000;

// The server's handle of a session of Qt's driver (a connection moved onto it for a tool; see sqlDatabase()).
// The connection's own statements take m_server, whichever opened it.
PGconn* driverHandle(const QSqlDatabase& db) {
    return *static_cast<PGconn* const*>(db.driver()->handle().data());
}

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

// Opens a session as PQconnectdbParams does, but gives up once withinMs milliseconds have passed (libpq's
// own time limit is two seconds at least, for each of the server's addresses), and keeps the windows drawn
// while it waits for the server. Null with the reason then.
PGconn* connectWithin(const char* const* keys, const char* const* values, qint64 withinMs, QString& error) {
    PGconn* handle = pq().PQconnectStartParams(keys, values, 0);
    if (!handle) {
        error = QStringLiteral("The PostgreSQL client library could not make a connection.");
        return nullptr;
    }
    QElapsedTimer waited;
    waited.start();
    const DatabaseWait drawn;
    // A new connection first waits to write (the connecting socket), then as libpq says.
    PostgresPollingStatusType step = PGRES_POLLING_WRITING;
    while (pq().PQstatus(handle) != CONNECTION_BAD && step != PGRES_POLLING_OK && step != PGRES_POLLING_FAILED) {
        const qint64 left = withinMs - waited.elapsed();
        pollfd p{pq().PQsocket(handle), short(step == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const int ready = left > 0 && p.fd >= 0 ? ::poll(&p, 1, int(qMin(left, drawn.untilDrawingDue()))) : -1;
        drawn.keepDrawn();
        if (ready == 0)
            continue;
        if (ready < 0) {
            error = QStringLiteral("The server did not answer within %1 ms.").arg(withinMs);
            pq().PQfinish(handle);
            return nullptr;
        }
        step = pq().PQconnectPoll(handle);
    }
    return handle;
}

} // namespace

// A server's failure in its own words with its state code, as the driver gives it. After an exchange of
// several statements (a pipeline) the connection's words are those of its end, none: the answer's own are
// taken then.
QString serverFailure(PGconn* handle, const PGresult* result) {
    QString text = QString::fromUtf8(pq().PQerrorMessage(handle));
    if (text.isEmpty() && result)
        text = QString::fromUtf8(pq().PQresultErrorMessage(result));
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
    c->m_name = newName();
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

bool Connection::openServer(int timeoutSeconds, QString& error, qint64 withinMs) {
    closeServer();
    if (m_serverThroughDriver) {
        // The driver's opening waits at least libpq's shortest time.
        const int seconds = withinMs > 0 ? 2 : timeoutSeconds;
        m_db.setConnectOptions(QStringLiteral("connect_timeout=%1;application_name=pulmo").arg(seconds));
        if (!m_db.open()) {
            error = refusedText(errorText(m_db.lastError()));
            return false;
        }
        m_server = driverHandle(m_db);
        return true;
    }
    m_server = connectToServer(timeoutSeconds, error, withinMs);
    return m_server != nullptr;
}

PGconn* Connection::connectToServer(int timeoutSeconds, QString& error, qint64 withinMs) const {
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
    PGconn* handle = connectWithin(k.data(), v.data(), withinMs > 0 ? withinMs : timeoutSeconds * 1000LL, error);
    if (!handle)
        return nullptr;
    if (pq().PQstatus(handle) != CONNECTION_OK) {
        error = refusedText(QString::fromUtf8(pq().PQerrorMessage(handle)));
        pq().PQfinish(handle);
        return nullptr;
    }
    return handle;
}

// A server that takes no more sessions says so in its own words; the program's come first.
QString Connection::refusedText(const QString& serverWords) {
    if (!serverWords.contains(QStringLiteral("too many clients"), Qt::CaseInsensitive) &&
        !serverWords.contains(QStringLiteral("remaining connection slots are reserved"), Qt::CaseInsensitive))
        return serverWords;
    return QStringLiteral("The hospital database server is full: it takes no more connections now. Each workstation "
                          "holds one connection to it (two while its screen is locked and once it was unlocked), and "
                          "one more while a save waits for another workstation, so a section of N workstations needs "
                          "the server's max_connections set to at least 2 x N + 3, or 3 x N + 3 where the screens are "
                          "locked (the default, 100, serves 48 workstations, or 32). Call the hospital's system "
                          "administrator to raise it, or end pulmo on a workstation that is not in use.\n\nThe "
                          "server's words: ") +
           serverWords.trimmed();
}

void Connection::closeServer() {
    if (m_serverThroughDriver)
        m_db.close();
    else if (m_server)
        pq().PQfinish(m_server);
    m_server = nullptr;
}

void Connection::closeServerSession(bool rollBack) {
    if (m_server && rollBack)
        pq().PQclear(pq().PQexec(m_server, "ROLLBACK"));
    closeServer();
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

void Connection::setUpServer() {
    // The session's settings came with its opening (kSessionOptions); a session of the driver's is given
    // them here.
    if (m_serverThroughDriver)
        runScript(kDriverSessionSettings, {});
    // A new session's getdate() reads the server's own clock.
    m_sessionClock = QString();
    // The workstation's name answers host_name(). The session's start is read from the server's activity
    // function for this one process: its view joins every session's row to the databases and roles, which
    // a new session first loads from the catalogs (twice the time of the whole opening's other statements).
    // The server's clock comes with it.
    PGconn* handle = m_server;
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const char* values[] = {host.constData()};
    const ServerResult result(
        pq().PQexecParams(handle,
                          "SELECT set_config('pulmo.host', $1, false), pg_backend_pid(), "
                          "(SELECT CAST(backend_start AS text) FROM pg_stat_get_activity(pg_backend_pid())), "
                          "to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS.MS')",
                          1, nullptr, values, nullptr, nullptr, 0),
        pq().PQclear);
    if (!result || pq().PQresultStatus(result.get()) != PGRES_TUPLES_OK || pq().PQntuples(result.get()) != 1)
        throw DbError(serverFailure(handle, result.get()), QStringLiteral("session set-up"));
    m_sessionPid = QByteArrayView(pq().PQgetvalue(result.get(), 0, 1)).toLongLong();
    m_sessionStart = QString::fromUtf8(pq().PQgetvalue(result.get(), 0, 2));
    followServerClock(pq().PQgetvalue(result.get(), 0, 3));
}

void Connection::followServerClock(const char* serverNow) {
    const QDateTime at =
        QDateTime::fromString(QString::fromLatin1(serverNow), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!at.isValid())
        return;
    // Kept as the server's wall clock, counted on without this workstation's time zone.
    Clock::followDatabase(QDateTime(at.date(), at.time(), QTimeZone::utc()));
    m_serverClockReadAt = steadyMilliseconds();
}

void Connection::readServerClock() {
    const ServerResult result(
        pq().PQexec(m_server, "SELECT to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS.MS')"), pq().PQclear);
    if (result && pq().PQresultStatus(result.get()) == PGRES_TUPLES_OK && pq().PQntuples(result.get()) == 1)
        followServerClock(pq().PQgetvalue(result.get(), 0, 0));
}

bool Connection::serverGone() {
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

bool Connection::runServer(const QString& sql, const QVariantList& params, bool waited,
                           const std::function<void(const Answer&)>& read, Unanswered& unanswered) {
    if (!followClock(sql, unanswered.failure)) {
        unanswered.lost = gone();
        return false;
    }
    // libpq's own calls: the statement (or its prepared name), its values and its run go out
    // together and the whole answer comes back in one exchange (the driver prepares, runs and lets
    // go of a statement in three, and hands its rows over one result at a time).
    ServerStatement& statement = serverStatement(sql);
    if (m_trace)
        m_trace(statement.translated, params);
    const ServerValues values(*m_dialect, params);
    PGconn* handle = m_server;
    unanswered.sent = true;
    // A statement the caller waits on has its progress shown; one run again (a report opened again, the
    // census launched again) is run by the name it was prepared under, as any other.
    const ServerResult result(
        runOnServer(statement, values.values.data(), values.lengths.data(), values.formats.data(), int(params.size())),
        pq().PQclear);
    if (waited && m_cancelled)
        throw DbError(kStopped, sql);
    const ExecStatusType status = result ? pq().PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
        read(Answer{nullptr, result.get(), &statement});
        return true;
    }
    unanswered.failure = serverFailure(handle, result.get());
    unanswered.lost = serverEnded(handle, result.get()) || gone();
    return false;
}

bool Connection::followClock(const QString& sql, QString& failure) {
    // The program's clock is the server's (read with the session, and again each hour outside a
    // transaction), which the stand-in's procedures stamp their rows with: getdate() reads the server's own
    // clock, or the moment a test or a walk pinned, as the procedures and the embedded engine then do.
    if (m_depth == 0 && steadyMilliseconds() - m_serverClockReadAt > kServerClockReadAgain)
        readServerClock();
    if (!sql.contains(QStringLiteral("getdate"), Qt::CaseInsensitive))
        return true;
    const QString wanted =
        Clock::isPinned() ? Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
    if (m_sessionClock == wanted)
        return true;
    PGconn* handle = m_server;
    const QByteArray value = wanted.toUtf8();
    const char* values[] = {value.constData()};
    const ServerResult result(pq().PQexecParams(handle, "SELECT set_config('pulmo.clock', $1, false)", 1, nullptr,
                                                values, nullptr, nullptr, 0),
                              pq().PQclear);
    if (!result || pq().PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
        failure = serverFailure(handle, result.get());
        return false;
    }
    m_sessionClock = wanted;
    return true;
}

bool Connection::commandOnServer(const QString& sql, QString& failure, bool& ended, bool committing) {
    // Through the statements' own exchange: a LOCK TABLE waits for another workstation as a row does,
    // said on the status line.
    PGconn* handle = m_server;
    const QByteArray text = sql.toUtf8();
    const ServerResult result(awaitServer(
                                  [&](PGconn* h) {
                                      return pq().PQsendQueryParams(h, text.constData(), 0, nullptr, nullptr, nullptr,
                                                                    nullptr, 0);
                                  },
                                  false, committing),
                              pq().PQclear);
    const ExecStatusType status = result ? pq().PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return true;
    failure = serverFailure(handle, result.get());
    ended = serverEnded(handle, result.get());
    return false;
}

bool Connection::failedOnServer() const {
    return pq().PQtransactionStatus(m_server) == PQTRANS_INERROR;
}

bool Connection::commitOnServer(QString& failure, bool& ended, bool& undecided) {
    // A COMMIT may wait too (a deferred check for another workstation's row, a standby server that is to
    // confirm it, a slow disk): with the windows drawn, and said.
    if (!std::exchange(m_markAfterCommit, false))
        return commandOnServer(QStringLiteral("COMMIT"), failure, ended, true);
    // Whether another session waits for this one's rows, looked at last before the COMMIT; then the COMMIT,
    // and the mark that is answered once the log is on the disk (or a standby has it, where one is to confirm
    // every COMMIT), in one exchange: where the COMMIT let go before the disk, its wait for the disk is the
    // mark's; where it did not, the mark writes nothing and is answered at once.
    holdUnawaited(letGoIfWaitedForStatement(), {}, nullptr);
    PGconn* handle = m_server;
    const QString markText = markIfLetGoStatement();
    serverStatement(markText);
    const std::shared_ptr<ServerStatement> mark = m_serverStatements.value(markText);
    bool marked = false;
    const ServerResult result(
        awaitServer(
            [](PGconn* h) { return pq().PQsendQueryParams(h, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0); },
            false, true, mark.get(), &marked),
        pq().PQclear);
    const ExecStatusType status = result ? pq().PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if ((status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) && marked)
        return true;
    // The mark refused on a session still there (its prepared form lost with a pool in between): written
    // again on its own, in an exchange of its own.
    if ((status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) && !gone() &&
        pq().PQstatus(handle) == CONNECTION_OK && commandOnServer(onTheDiskStatement(), failure, ended, true))
        return true;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        undecided = true;
        failure = serverFailure(handle, nullptr);
        ended = serverEnded(handle, nullptr);
        return false;
    }
    failure = serverFailure(handle, result.get());
    ended = serverEnded(handle, result.get());
    return false;
}

void Connection::runServerScript(const QString& text, const QString& forMessages) {
    const QString sql = forMessages;
    // libpq's own call: it stops at the first statement that fails and says which (the driver would
    // report the first statement's answer only).
    PGconn* handle = m_server;
    PGresult* result = pq().PQexec(handle, text.toUtf8().constData());
    const ExecStatusType status = pq().PQresultStatus(result);
    const QString message = QString::fromUtf8(pq().PQresultErrorMessage(result)).trimmed();
    pq().PQclear(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
        throw DbError(message.isEmpty() ? QStringLiteral("The script failed.") : message, sql);
}

} // namespace db
