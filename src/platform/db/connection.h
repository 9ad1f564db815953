#pragma once

#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

struct pg_result; // libpq's answer to a statement
struct pg_conn;   // libpq's connection to a server

namespace db {

class FileTurn;

// One connection to the hospital database. Statements name objects as the hospital does
// (PATIENT_DATA..tbHospitalInfo); the dialect maps them to the backend. Every value goes in as a bound
// parameter: a statement's text names objects and the order of its values, nothing more. Failures throw
// DbError.
//
// A connection that goes away (the server restarted, the session ended by the server's administrator, the
// database file unreachable for a while) is opened again by the statement that finds it gone: at once,
// then after growing pauses for about half a minute (what a crashed server takes to be back), the status
// line counting the tries; while the database stays away each later statement tries once more, so the
// user's next step works as soon as it is back. What the loss means for the work in hand is in the
// DbError's kind: a transaction that was open is gone (undone by the database, and its remaining statements
// refused until the caller rolls it back, so nothing of it ever runs outside it); a COMMIT whose answer was
// lost leaves the outcome to be found by looking at the data; a read outside a transaction is simply run
// again on the new connection.
class Connection {
public:
    // When the database is opened: at once (a failure throws here), or by the connection's first statement
    // (which throws the failure, and the next statement tries again), for a component that may not need its
    // connection in a run; on a server each connection costs a server process of its own.
    enum class Opening { Now, AtFirstStatement };
    // Opens (creating when absent) an SQLite hospital file in WAL mode with a busy timeout, every commit
    // synced to the disk, with every registered server function installed.
    static std::shared_ptr<Connection> openSqlite(const QString& file, Opening when = Opening::Now);
    // Opens a PostgreSQL database: postgresql://user@host:port/dbname (host may be a socket folder, also
    // as ?host=/folder). The password comes from PostgreSQL's own password file or PGPASSWORD, never from
    // the address: one written there is refused. The server's functions live in its schemas.
    static std::shared_ptr<Connection> openPostgres(const QString& url, Opening when = Opening::Now);
    // What connectionString() gives: "Data Source=<file>" or a postgresql:// address. A string that names
    // no database is refused at once, whenever the database is opened.
    static std::shared_ptr<Connection> openConnectionString(const QString& connectionString,
                                                            Opening when = Opening::Now);
    static bool isServerAddress(const QString& location) {
        return location.startsWith(QStringLiteral("postgresql://")) ||
               location.startsWith(QStringLiteral("postgres://"));
    }
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The engine's dialect: every statement goes through it.
    const Dialect& dialect() const { return *m_dialect; }
    // Open until the program closes it: a connection the database dropped is still open, and opened again
    // by its next statement; so is one whose opening waits for its first statement.
    bool isOpen() const;
    void close();
    // Whether the connection was found gone and could not be opened again yet.
    bool isLost() const { return m_lost; }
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
    // A read the server plans for the values given at every run, never by the plan it would keep for any
    // values (a search whose best road depends on how many rows its values match). On a server the setting
    // goes out in the statement's own exchange, just before it, and lasts for that statement alone outside
    // a transaction (for the rest of the transaction inside one). Elsewhere as open().
    Recordset openPlannedForTheValues(const QString& sql, const QVariantList& params = {});
    // A result set whose rows write back to baseTable, located by keyColumns.
    Recordset openUpdatable(const QString& sql, const QVariantList& params, const QString& baseTable,
                            const QStringList& keyColumns);
    // The first field of the first row, or a null value.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // A statement without a result; returns the number of rows it changed.
    int execute(const QString& sql, const QVariantList& params = {});
    // A write whose count of changed rows its caller does not read (rows inserted, a stock lowered). On a
    // server, inside a transaction and within a WritesSentAhead scope, it is not waited for on its own: it
    // goes out with the connection's next statement that is (a read, a count, a command, the COMMIT), in one
    // exchange with it, and the server runs them in the order given. When it fails, that statement's call
    // throws its failure (its words and its text, as execute() would have) and the server has undone the
    // transaction, as after any failed statement; a rollback drops it unsent. Elsewhere it runs as execute().
    void executeUnawaited(const QString& sql, const QVariantList& params = {});
    // A statement whose rows its caller reads only once a later exchange was answered (the COMMIT's): held
    // and sent as executeUnawaited() holds a write, the server asked to send its answer back as soon as it
    // has it, so that the answer is there even when the exchange's later answers never come. The rows are
    // in the answer once that exchange ran (none while it did not, or when a statement before it failed).
    // Elsewhere it runs as open(), its rows there at once.
    class RowsAhead {
    public:
        bool answered() const { return m_rows.has_value(); }
        const Recordset& rows() const { return *m_rows; }

    private:
        friend class Connection;
        std::optional<Recordset> m_rows;
    };
    std::shared_ptr<const RowsAhead> openUnawaited(const QString& sql, const QVariantList& params = {});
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

    // Runs `step`, a write of its own, giving another workstation's hold on what it writes (the embedded
    // file, a row or table on the server) at most `wait` milliseconds before it fails as busy, rather than
    // a save's 15 seconds: for a record that can be kept and written later (the click trail). On the server
    // the step is one transaction of its own. Inside a caller's transaction the step waits as the
    // transaction's statements do (the transaction already holds what it wrote).
    void withShortWait(int wait, const std::function<void()>& step);

    // Runs `step`, a timer's poll (a count, a short read, a kept click-trail text): a connection found gone
    // is opened again by one try within a blink, not by the half minute of tries with pauses a user's step
    // makes (which holds the windows), and while the database stays away by such a try every few seconds
    // at most. The step fails (ConnectionLost) while the database does not answer; the user's next step
    // tries for the half minute.
    void asPoll(const std::function<void()>& step);

    // Inside a transaction: keeps other workstations from writing the table until it ends, so that a number
    // drawn as MAX + 1 of it stays this transaction's (readers go on reading). On SQLite the transaction
    // holds the whole file already.
    void lockTable(const QString& hospitalTable);

    // On a server, inside a transaction whose rows other workstations may wait for (a counter's row): when,
    // at its COMMIT, another session waits for a row it holds, or a standby server is to confirm every
    // COMMIT, the COMMIT lets go of its rows as soon as the server has it, before the server's log holds it on
    // the disk (or the standby has it), and the commits of several workstations reach the disk in one write.
    // commit() still returns only once the log is on the disk: a mark is then written to the log after the
    // COMMIT, in the same exchange, in a transaction of its own that commits as the server commits by default,
    // and the log is written in order, the COMMIT before the mark. Otherwise the COMMIT commits as the server
    // commits by default, with one wait for the disk and no mark: a workstation saving alone pays for one
    // sync of the log, not two (a session that starts to wait for its rows after that look waits for the disk
    // too, which costs it time only). Either way, should the connection go after the COMMIT was sent and
    // before the exchange's end, the outcome is not known (DbError::Kind::CommitUnknown), as for a COMMIT
    // whose answer was lost: a server that crashed before its log reached the disk has lost the transaction
    // whole, with every transaction that saw it. The look, the COMMIT and the mark go in one exchange with the
    // transaction's writes held for it.
    //
    // Called as the transaction begins: it says so to the other sessions (a shared hold the server lets go of
    // at the transaction's end), so that the look at the COMMIT asks the server's whole lock table only while
    // another such transaction is under way; alone, it finds that out from its own hold. A session that waits
    // for this one's rows in a transaction that never called this is not seen: it waits for the disk too.
    // The embedded engine syncs every commit to its disk, and is left as it is.
    void commitLetsGoIfWaitedFor();
    // Everything the server committed before now is on its disk when this returns (a mark in a transaction of
    // its own): for a transaction found kept after its COMMIT's answer was lost. Outside a transaction;
    // nothing on the embedded engine.
    void waitForTheDisk();
    // The statements of the two, as the server is sent them (the query-plan test's table names them): the
    // transaction's saying that it is under way; the look before the COMMIT, which sets how the COMMIT commits
    // and whether the mark behind it writes (a setting of the session, which the COMMIT keeps): another
    // session waits for a row this one holds when it waits for a transaction id this session holds (its own or
    // a save point's), asked of the lock table only when the hold that this session alone is under way cannot
    // be had (kept to the transaction's end once had: another such transaction waits for this one's end at
    // its start, as it would at this one's rows); the mark behind the COMMIT, and the mark of waitForTheDisk().
    static QString underWayStatement() { return QStringLiteral("SELECT pg_advisory_xact_lock_shared(7170, 77)"); }
    static QString letGoIfWaitedForStatement() {
        return QStringLiteral(
            "SELECT set_config('synchronous_commit', CASE WHEN w.lets_go THEN 'off' "
            "ELSE current_setting('synchronous_commit') END, true), "
            "set_config('pulmo.mark_after_commit', CASE WHEN w.lets_go THEN 'on' ELSE 'off' END, false) "
            "FROM (SELECT current_setting('synchronous_standby_names') <> '' OR CASE "
            "WHEN pg_try_advisory_xact_lock(7170, 77) THEN false ELSE EXISTS ("
            "SELECT 1 FROM pg_locks l WHERE l.locktype = 'transactionid' GROUP BY l.transactionid "
            "HAVING bool_or(l.granted AND l.pid = pg_backend_pid()) AND bool_or(NOT l.granted)) END AS lets_go) w");
    }
    static QString markIfLetGoStatement() {
        return QStringLiteral("SELECT CASE WHEN current_setting('pulmo.mark_after_commit', true) = 'on' "
                              "THEN CAST(pg_logical_emit_message(true, 'pulmo', 'on the disk') AS TEXT) "
                              "ELSE 'on the disk with the COMMIT' END");
    }
    static QString onTheDiskStatement() {
        return QStringLiteral("SELECT CAST(pg_logical_emit_message(true, 'pulmo', 'on the disk') AS TEXT)");
    }

    // Transactions nest: the outermost begins and commits, inner levels are save points.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }

    // Hears every statement as the engine runs it, with its values (the query-plan test); none when empty.
    using Trace = std::function<void(const QString& engineSql, const QVariantList& params)>;
    void setTrace(Trace trace) { m_trace = std::move(trace); }

    // A long statement (a report's data) asks `waiting` every tenth of a second or so while it runs; the
    // caller keeps the windows painting there and answers false to stop the statement, which then fails
    // with a DbError that isCancelledFailure() recognises. Another statement on this connection meanwhile
    // (a timer's poll) is refused at once with a busy failure. None when empty.
    //
    // Any other server statement that has not been answered within a quarter of a second draws the windows
    // (no event is handled, so no click starts another step meanwhile), and, when the server says the
    // statement waits for a lock another session holds, says so on the status line, counted each second,
    // until the lock is free or the server gives up waiting for it (kLockWaitMs).
    using Waiting = std::function<bool()>;
    void setWaiting(Waiting waiting) { m_waiting = std::move(waiting); }
    // Whether a statement of this connection is under way and lets the windows work meanwhile (a report's
    // data being read): another statement now would be refused as busy. A timer's poll waits for its next
    // turn instead.
    bool isBusy() const { return m_inWaitCallback; }
    static bool isCancelledFailure(const QString& engineText);
    // A server's refusal of a new session: when the server is full (no connection slot left), the program's
    // words (how many workstations it serves, whom to call) followed by the server's; any other, as given.
    static QString refusedText(const QString& serverWords);
    // The longest a statement on the server waits for a lock another session holds (the session's
    // lock_timeout), as long as a step on the embedded engine waits for the file.
    static constexpr int kLockWaitMs = 15000;

    // For the stand-in database's own tools (bulk loads) and the tests; the program does not use it. On a
    // server the connection is libpq's own: at the first call it moves onto a session of Qt's driver,
    // opened then (outside a transaction only), which the connection's statements share from then on.
    QSqlDatabase& sqlDatabase();

private:
    friend class WritesSentAhead;
    Connection();
    // A name no other connection of the program has.
    static QString newName();
    // The first opening of the database and its session (throws DbError when it fails).
    void start();
    // Opens the engine's connection, after closing what is open (a server's within timeoutSeconds, or
    // within withinMs milliseconds when given); false with the engine's words when it could not.
    bool openEngine(int timeoutSeconds, QString& error, qint64 withinMs = 0);
    bool openEmbedded(QString& error);
    bool openServer(int timeoutSeconds, QString& error, qint64 withinMs = 0);
    // Closes a server's session, libpq's own or the driver's.
    void closeServer();
    // Closes the engine's connection, rolling back first the transaction that is open when rollBack.
    void closeEmbedded(bool rollBack);
    void closeServerSession(bool rollBack);
    // A new session of libpq's own on the server, set up as it opens; null with libpq's words when it could
    // not be opened within timeoutSeconds (or within withinMs milliseconds, when given).
    pg_conn* connectToServer(int timeoutSeconds, QString& error, qint64 withinMs = 0) const;
    // The session's set-up, at the first opening and at every re-opening.
    void setUp();
    void setUpEmbedded();
    void setUpServer();
    void installServerFunctions();
    // Before a statement that reads the server's clock (getdate()): the session reads the moment a test or a
    // walk pinned (Clock::pin), else the server's own clock; false (with the engine's text) when the server
    // refused.
    bool followClock(const QString& sql, QString& failure);
    // Tells the program's clock the server's, as the session reads it now (at its set-up, and again an hour
    // after): stamps and report days are the server's, whatever this workstation's clock says.
    void readServerClock();
    void followServerClock(const char* serverNow);
    // A statement as the server is sent it (its values' markers numbered) and the names of its answer's
    // columns as the program spells them, learnt from its first answer. A text run a second time on the
    // session is prepared there under a name of its own, and run by that name from then on: the server
    // parses it once and may keep its plan (see run()).
    struct ServerStatement {
        QString translated;
        QByteArray text;
        QStringList engineColumns;
        QStringList columns;
        int runs = 0;          // on this session
        QByteArray prepared;   // its name on this session; empty until it is prepared
    };
    // The answer a statement gave: the embedded engine's through the driver's query, the server's as
    // libpq's result of the statement.
    struct Answer {
        QSqlQuery* query = nullptr;
        pg_result* result = nullptr;
        ServerStatement* statement = nullptr;
    };
    // Runs a translated statement with its values and hands the answer to `read`; a read outside a
    // transaction that lost the connection is run again once on the connection opened anew.
    void run(const QString& sql, const QVariantList& params, const std::function<void(const Answer&)>& read);
    // What a statement that got no answer leaves to be told: the engine's words, whether the connection
    // went with it, whether the statement was sent at all.
    struct Unanswered {
        QString failure;
        bool lost = false;
        bool sent = false;
    };
    // One run of a statement on the engine: true once `read` had its answer. `waited`: the caller waits
    // with its progress shown (setWaiting()).
    bool runEmbedded(const QString& sql, const QVariantList& params, bool waited,
                     const std::function<void(const Answer&)>& read, Unanswered& unanswered);
    bool runServer(const QString& sql, const QVariantList& params, bool waited,
                   const std::function<void(const Answer&)>& read, Unanswered& unanswered);
    ServerStatement& serverStatement(const QString& sql);
    // Runs a server statement with its values: by its prepared name once it was run before on this
    // session, else as a statement of its own. Null when libpq gave no answer at all. Each exchange is
    // awaited by awaitServer().
    pg_result* runOnServer(ServerStatement& statement, const char* const* values, const int* lengths,
                           const int* formats, int count);
    // What the server's failure of a prepared statement says of the session's prepared statements (let go
    // of, or one whose table changed its columns) is taken in: true when the statement is to be prepared
    // anew.
    bool preparedStatementLost(ServerStatement& statement, const pg_result* result);
    // The writes executeUnawaited() holds for the next awaited exchange, in order, each with its statement.
    struct UnawaitedWrite {
        QString sql;
        QVariantList params;
        std::shared_ptr<ServerStatement> statement;
        std::shared_ptr<RowsAhead> rows; // where its rows go, for a statement of openUnawaited()
    };
    // Whether a write given to executeUnawaited() is held (else it runs at once), and the holding of one.
    bool holdsUnawaited(const QString& sql) const;
    void holdUnawaited(const QString& sql, const QVariantList& params, std::shared_ptr<RowsAhead> rows);
    // One answer an exchange of several statements is to read before its own: of which write, and whether
    // it is the answer to the preparing of the write's statement.
    struct AnswerAhead {
        const UnawaitedWrite* write;
        bool prepare;
    };
    // Sends a held write into the exchange under way (libpq's pipeline), prepared as runOnServer() would
    // run it; the answers it is to give are added to `answers`. False when it could not be sent.
    bool sendAhead(const UnawaitedWrite& write, QList<AnswerAhead>& answers);
    // Sends awaitServer()'s statement behind; `prepares` says whether its preparing went first (an answer
    // more to read). False when it could not be sent.
    bool sendBehind(ServerStatement& statement, bool& prepares);
    // The names of a server's answer's columns, as the program spells them.
    const QStringList& serverColumns(const Answer& answer, const QString& sql);
    // The embedded engine's statement of a text, translated and prepared the first time it is run and
    // kept for the next; null when it cannot be kept (another of its runs is still reading, or a
    // different number of values is given than the one it ran with).
    struct Prepared {
        QString translated;
        QSqlQuery query;
        int values = 0;
        bool inUse = false;
    };
    std::shared_ptr<Prepared> keptStatement(const QString& sql, int values);
    // Lets go of every kept statement (before the connection is closed or opened anew).
    void dropStatements();
    // The server's session has none of the program's prepared statements (any more): each is prepared
    // again at its next run but one.
    void forgetServerStatements();
    // A statement of the engine's own without values (transactions). `again`: safe to send again on a
    // connection opened anew when the first one went away with it.
    void command(const QString& sql, bool again = false);
    // One sending of such a statement: false with the engine's words, and whether the engine ended the
    // session, when it failed.
    bool commandEmbedded(const QString& sql, QString& failure, bool& ended);
    bool commandOnServer(const QString& sql, QString& failure, bool& ended, bool committing = false);
    // The outermost COMMIT, sent once: false with the engine's words, and whether the engine ended the
    // session, when it failed.
    bool commitEmbedded(QString& failure, bool& ended);
    // The embedded file's turn to write (FileTurn), taken before a transaction's write lock and let go
    // when it ends; a turn that does not come within the wait for the file fails as the engine's wait does.
    void takeTheFileTurn();
    void letGoOfTheFileTurn();
    // `undecided`: the COMMIT was answered and the mark after it was not (commitLetsGoIfWaitedFor()).
    bool commitOnServer(QString& failure, bool& ended, bool& undecided);
    // Whether a statement of the open transaction failed on the server, which then undoes all of it.
    bool failedOnServer() const;
    void runScript(const QString& engineText, const QString& forMessages);
    void runEmbeddedScript(const QString& engineText, const QString& forMessages);
    void runServerScript(const QString& engineText, const QString& forMessages);
    // Before a statement: refuses one of a transaction that went with a lost connection, and opens the
    // connection again when it was found gone.
    void ready(const QString& sql);
    // Whether the connection is gone: the server's session ended, or the file cannot be read or written.
    bool gone();
    bool embeddedGone();
    bool serverGone();
    // The connection was found gone: what it held is dropped, and it is opened again at once if it can be.
    void lose();
    // Opens the connection anew: the first time it is found gone, tries with growing pauses for about half a
    // minute (a crashed server's restart), counted on the status line; while it stays away, one try; for a
    // poll (asPoll()), one try within a blink, at most every few seconds. Throws DbError (ConnectionLost)
    // when it cannot.
    void reopen();
    // The failure of a statement that found the connection gone.
    DbError lostError(const QString& engineText, const QString& sql, bool inTransaction) const;
    // On a server: waits until the session the lost connection had is over, so that nothing of it is still
    // running (a transaction holding its locks, a COMMIT under way) when the new one starts; for at most
    // withinMs milliseconds when given.
    void awaitEndOfSession(qint64 pid, const QString& started, qint64 withinMs = 0);

    const Dialect* m_dialect = &Dialect::sqlite();
    QSqlDatabase m_db; // the embedded engine's connection; a server's only once a tool asked for sqlDatabase()
    // A server's address as it was given, and libpq's handle of the session (null while none is open): a
    // connection of its own, whose session is set up as it is opened (no statement of a driver's), or,
    // once m_serverThroughDriver, the driver's.
    struct ServerAddress {
        QString host;
        int port = 0;
        QString database;
        QString user;
    } m_address;
    pg_conn* m_server = nullptr;
    bool m_serverThroughDriver = false;
    QString m_name;
    QString m_file;
    QString m_defaultDatabase = QStringLiteral("CLINICAL_AREA");
    int m_cursorLocation = 2;
    int m_depth = 0;
    // What getdate() reads on the server's session: a pinned moment, or empty for the server's own clock;
    // none when not known (a rollback undid what a statement of the transaction set), and so set again.
    std::optional<QString> m_sessionClock;
    qint64 m_serverClockReadAt = 0; // the monotonic millisecond the server's clock was read last
    QHash<QString, std::shared_ptr<Prepared>> m_kept; // the embedded engine's statements, by their text as the program gives it
    // A server's statements, by their text as the program gives it (each kept where it is, so that a held
    // write's stays its own while others are added).
    QHash<QString, std::shared_ptr<ServerStatement>> m_serverStatements;
    QList<UnawaitedWrite> m_unawaited; // held for the next awaited exchange (executeUnawaited())
    // The setting that has the server plan the next statement for its values (openPlannedForTheValues()),
    // while it is to go out with that statement.
    std::shared_ptr<ServerStatement> m_planForTheValues;
    int m_sentAheadScopes = 0;         // WritesSentAhead scopes open
    int m_preparedOnServer = 0; // statements prepared on the server's session
    qint64 m_statementNames = 0; // the last name given to one (never given twice on a connection)
    Trace m_trace;
    Waiting m_waiting;
    bool m_inWaitedStatement = false;
    bool m_inWaitCallback = false;
    qint64 m_lastWaitMs = 0;
    bool m_cancelled = false;
    // Asks m_waiting, at most every few hundredths of a second; false once the caller cancelled.
    bool keepWaiting();
    static int embeddedProgress(void* connection);
    // Sends to the server (`send`: libpq's send call, given the session's connection) and waits for the
    // answer without blocking the windows: a report's statement asks keepWaiting() meanwhile (a cancel asks
    // the server to stop it); any statement not answered within a moment draws the windows and says a wait
    // for another session's lock on the status line, and a COMMIT (`committing`) says what it waits for
    // whatever it is. An answer of an earlier exchange that nobody read (the driver's own statement, in the
    // stand-in's tools) is let go of first, as libpq's blocking calls do. Null when nothing could be sent.
    //
    // `behind`: a statement of the engine's own without values, sent after the statement in the same exchange
    // (prepared on the session at its first run, as a statement run again is), in a transaction of its own
    // that the server ends once it has read the exchange; `behindDone` says whether it ran and its
    // transaction was committed (the exchange answered to its end).
    pg_result* awaitServer(const std::function<int(pg_conn*)>& send, bool waited = false, bool committing = false,
                           ServerStatement* behind = nullptr, bool* behindDone = nullptr);
    // A statement while this connection waits for an answer (asked from a window drawn meanwhile, or a
    // report's progress) would cut into the exchange: it is refused, as busy.
    void refuseWhileWaiting(const QString& sql) const;
    // What this connection's statement waits for, as the server tells it on the lock probe, a second
    // connection of this workstation opened the first time a statement waits that long and kept for the
    // next (and closed with a lost connection): a lock another session holds, a standby server that is to
    // confirm a COMMIT, or nothing of either (it is only slow). None when the server cannot be asked.
    enum class ServerWait { Nothing, Lock, Standby };
    std::optional<ServerWait> whatTheStatementWaitsFor();
    // One question on the probe; `gone` when the probe's connection was found gone.
    std::optional<ServerWait> askTheProbe(bool& gone);
    void closeLockProbe();
    pg_conn* m_lockProbe = nullptr;
    // Made to be opened by its first statement, and not opened yet.
    bool m_waitingForFirstStatement = false;
    bool m_lost = false;            // found gone, not opened again yet
    bool m_transactionLost = false; // the open transaction went with the connection: only rollbacks are taken
    bool m_markAfterCommit = false; // the open transaction's COMMIT may let go before the disk (commitLetsGoIfWaitedFor())
    bool m_stayedAway = false;      // the last re-opening gave up: the next one tries once
    bool m_polling = false;         // a poll's statements run (asPoll())
    qint64 m_pollReopenedAt = -1;   // the steady millisecond a poll last tried to open the connection again
    QString m_lostReason;           // the engine's words of the last failed re-opening
    std::unique_ptr<FileTurn> m_fileTurn; // the embedded file's turn to write, made at the first transaction
    qint64 m_sessionPid = 0;        // a server's process and start of this connection's session
    QString m_sessionStart;
};

// Within its scope, a connection's writes given to executeUnawaited() inside a transaction on a server are
// sent with its next statement that awaits its answer: a transaction that holds a row other workstations
// wait for (a save's counters) holds it for as few exchanges as can be. Scopes nest; the connection must
// outlive the scope. Writes held when the scope ends go with the next awaited statement all the same (the
// transaction's COMMIT at the latest), or are dropped with its rollback.
class WritesSentAhead {
public:
    explicit WritesSentAhead(Connection& connection) : m_connection(connection) { ++m_connection.m_sentAheadScopes; }
    ~WritesSentAhead() { --m_connection.m_sentAheadScopes; }
    WritesSentAhead(const WritesSentAhead&) = delete;
    WritesSentAhead& operator=(const WritesSentAhead&) = delete;

private:
    Connection& m_connection;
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
