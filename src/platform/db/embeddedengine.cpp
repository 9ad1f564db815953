// The embedded engine (SQLite through Qt's driver): opening the file, its set-up and server functions, a
// statement's run and the rows read from it, the engine's commands and scripts.

#include "platform/db/connection.h"

#include "platform/db/boundaryhooks.h"
#include "platform/db/driverfailure.h"
#include "platform/db/embeddedengine.h"
#include "platform/db/embeddedsync.h"
#include "platform/db/embeddedwait.h"
#include "platform/db/registry.h"
#include "platform/db/waiting.h"

#include <QFile>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <optional>
#include <sqlite3.h>
#include <sys/vfs.h>

namespace db {

namespace {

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

// Whether the folder of `file` is on a disk of this computer: a file system the kernel keeps on a local
// block device or in memory. A share (NFS, SMB, a user-space file system) is not, nor is any file system not
// named here.
bool onLocalDisk(const QString& file) {
    struct statfs about {};
    if (::statfs(QFile::encodeName(file).constData(), &about) != 0)
        return false;
    switch (static_cast<unsigned long>(about.f_type)) {
    case 0xEF53UL:     // ext2, ext3, ext4
    case 0x58465342UL: // xfs
    case 0x9123683EUL: // btrfs
    case 0xF2F52010UL: // f2fs
    case 0x2FC12FC1UL: // zfs
    case 0x01021994UL: // tmpfs
    case 0x794C7630UL: // overlayfs (a container's own disk)
        return true;
    default:
        return false;
    }
}

// The most of the file the engine maps (its own limit on this system, 2 GiB less 64 KiB).
constexpr qint64 kMappedBytes = 0x7fff0000;

} // namespace

std::shared_ptr<Connection> Connection::openSqlite(const QString& file, Opening when) {
    syncWithTheWindowsDrawn();
    std::shared_ptr<Connection> c(new Connection);
    c->m_name = newName();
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

bool Connection::openEmbedded(QString& error) {
    m_db.close();
    if (m_db.open())
        return true;
    error = errorText(m_db.lastError());
    return false;
}

void Connection::closeEmbedded(bool rollBack) {
    if (!m_db.isOpen())
        return;
    if (rollBack)
        m_db.rollback();
    m_db.close();
}

void Connection::setUpEmbedded() {
    // Every commit synced to the disk before it is answered (the log's full sync): a save the window says
    // was saved, and whose slip is printed, survives a power cut. With the lighter sync the engine syncs the
    // log only when it copies it into the file, and the commits since then may be lost.
    // A page cache of up to 64 MiB (the engine's own is 2 MiB): the census, a name search or a report
    // that looks a few hundred patients up in a file of hundreds of thousands otherwise reads most of
    // its pages from the operating system again at every run. The engine's temporary files in memory:
    // a save point (a save inside a caller's transaction, a procedure's own) keeps the pages it changes
    // there, which otherwise went to a file, a system call for each page, past its first 64 KiB.
    runScript(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF; "
                             "PRAGMA cache_size=-65536; PRAGMA temp_store=MEMORY;"),
              {});
    // Reads through a mapping of the file: a page the system holds is read where it lies instead of being
    // copied into the page cache above (a session's first report on a large hospital read about 5,200 pages so,
    // and took twice as long as the same report again). Writes still go through the log as before. A read that
    // fails through a mapping cannot be answered as a failure (the system stops the program instead), so a
    // file on a share, which may drop, is read as before: its loss stays a failure the windows can say.
    if (onLocalDisk(m_file))
        runScript(QStringLiteral("PRAGMA mmap_size=%1;").arg(kMappedBytes), {});
    installServerFunctions();
    auto* handle = *static_cast<sqlite3**>(m_db.driver()->handle().data());
    waitForTheFileAsTheProgramDoes(handle);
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

bool Connection::embeddedGone() {
    if (!m_db.isOpen())
        return true;
    const QVariant handle = m_db.driver()->handle();
    auto* lite = *static_cast<sqlite3* const*>(handle.data());
    if (!lite)
        return true;
    const int code = sqlite3_errcode(lite) & 0xff;
    return code == SQLITE_IOERR || code == SQLITE_CANTOPEN;
}

int Connection::embeddedProgress(void* connection) {
    return static_cast<Connection*>(connection)->keepWaiting() ? 0 : 1;
}

bool Connection::runEmbedded(const QString& sql, const QVariantList& params, bool waited,
                             const std::function<void(const Answer&)>& read, Unanswered& unanswered) {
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
        unanswered.sent = true;
        ok = q.exec();
    }
    if (ok) {
        read(Answer{&q, nullptr, nullptr});
        ok = !q.lastError().isValid();
    }
    if (ok)
        return true;
    if (waited && m_cancelled)
        throw DbError(kStopped, sql);
    unanswered.failure = errorText(q.lastError());
    // A statement that failed is prepared anew the next time.
    if (kept)
        m_kept.remove(sql);
    unanswered.lost = endedByServer(q.lastError()) || gone();
    return false;
}

void Connection::takeTheFileTurn() {
    if (!m_fileTurn)
        m_fileTurn = std::make_unique<FileTurn>(m_file);
    // Refused as the engine refuses a write lock it waited for in vain.
    if (!m_fileTurn->take())
        throw DbError(QStringLiteral("database is locked"), QStringLiteral("BEGIN IMMEDIATE"));
}

// The turn let go after a commit is followed by the copy of the file's log that the commit found due.
void Connection::letGoOfTheFileTurn() {
    if (!m_fileTurn)
        return;
    m_fileTurn->letGo();
    if (!m_db.isOpen())
        return;
    if (auto* handle = *static_cast<sqlite3**>(m_db.driver()->handle().data()))
        copyTheLogIfDue(handle, m_fileTurn.get());
}

bool Connection::commandEmbedded(const QString& sql, QString& failure, bool& ended) {
    QSqlQuery q(m_db);
    if (q.exec(sql))
        return true;
    failure = errorText(q.lastError());
    ended = endedByServer(q.lastError());
    return false;
}

bool Connection::commitEmbedded(QString& failure, bool& ended) {
    return commandEmbedded(QStringLiteral("COMMIT"), failure, ended);
}

void Connection::runEmbeddedScript(const QString& text, const QString& forMessages) {
    const QString sql = forMessages;
    auto* handle = *static_cast<sqlite3**>(m_db.driver()->handle().data());
    char* err = nullptr;
    if (sqlite3_exec(handle, text.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString message = QString::fromUtf8(err ? err : "script failed");
        sqlite3_free(err);
        throw DbError(message, sql);
    }
}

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

} // namespace db
