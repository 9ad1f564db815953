/*
 * Makes a checked, dated copy of the hospital in a folder and then removes older copies beyond the
 * number to keep. backup() picks a name free to the second and writes first to a hidden ".part"
 * file beside it. A server's hospital is dumped by pg_dump from the same snapshot in which every
 * table's rows were counted, and pg_restore reads the dump back to count them again. An embedded
 * file is copied by the SQLite backup API inside a read transaction, then checked for integrity,
 * schema version and row counts. Only a copy that passes is flushed to disk and renamed, after
 * which keepLast prunes the folder.
 */
#include "hospitaldb/backup.h"

#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/sqlitehandle.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hospitaldb {

namespace {

using Counts = QMap<QString, qint64>;
using detail::Handle;
using detail::quotedName;

// ---- The embedded file --------------------------------------------------------------------------------

// Every table of the file with its rows, read in the handle's open read transaction.
Counts countsOf(const Handle& h) {
    Counts counts;
    for (const QString& table :
         h.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")))
        counts[table] = h.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quotedName(table))).toLongLong();
    return counts;
}

// What a file's stamp on the disk is: changed by any write into it.
struct FileStamp {
    // The default (size -1, times zero) is what stampOf returns when stat fails.
    qint64 size = -1;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& file) {
    struct stat s {};
    if (::stat(QFile::encodeName(file).constData(), &s) != 0)
        return {};
    // Nanoseconds are kept so that two writes within one second that leave the size alone still
    // change the stamp.
    return {qint64(s.st_size), qint64(s.st_mtim.tv_sec), qint64(s.st_mtim.tv_nsec)};
}

void syncFile(const QString& path, bool directory) {
    // O_DIRECTORY lets a folder be opened and fsynced, which makes a rename inside it last.
    const int fd = ::open(QFile::encodeName(path).constData(), directory ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        throw db::DbError(QStringLiteral("The copy %1 could not be written to the disk.").arg(path));
}

// An empty result means the counts agree. For example, hospital {A: 3, B: 0} against copy {A: 2,
// C: 1} gives "A has 2 rows, the hospital 3; B is missing; C is not in the hospital".
QString compared(const Counts& hospital, const Counts& copy) {
    QStringList differences;
    for (auto it = hospital.begin(); it != hospital.end(); ++it) {
        if (!copy.contains(it.key()))
            differences << QStringLiteral("%1 is missing").arg(it.key());
        else if (copy[it.key()] != it.value())
            differences
                << QStringLiteral("%1 has %2 rows, the hospital %3").arg(it.key()).arg(copy[it.key()]).arg(it.value());
    }
    for (auto it = copy.begin(); it != copy.end(); ++it)
        if (!hospital.contains(it.key()))
            differences << QStringLiteral("%1 is not in the hospital").arg(it.key());
    return differences.join(QStringLiteral("; "));
}

// One copy of the file into `part`; false when a workstation wrote into the file while it was read
// without the engine's locks (below), so that the copy must be taken again.
bool copyFile(const QString& file, const QString& part, Counts& counts, int& version) {
    // A file without its log beside it is open nowhere (the engine removes the log as the last program
    // closes it): it is read as it lies, locking nothing and making no file beside it, which a user who may
    // only read the folder could not make anyway. A workstation that opens it meanwhile makes the log, and a
    // write of its into the file changes the file's stamp: the copy is then taken again, through the log.
    const bool alone = !QFileInfo::exists(file + QStringLiteral("-wal"));
    // The stamp is taken before the source is opened, so any write during the copy shows in the
    // comparison at the end.
    const FileStamp before = stampOf(file);
    QUrl uri = QUrl::fromLocalFile(file);
    // immutable=1 makes SQLite read the file without locks and without making -wal or -shm files;
    // mode=ro reads through the engine's locks and the log.
    uri.setQuery(alone ? QStringLiteral("immutable=1") : QStringLiteral("mode=ro"));
    const Handle source(uri.toString(QUrl::FullyEncoded), SQLITE_OPEN_READONLY);
    const Handle target(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // The counts and the copy are of one moment: the backup reads in the source's open read transaction.
    source.column(QStringLiteral("BEGIN"));
    // The guard rolls back on every way out, including a throw from the reads or the backup. It
    // uses sqlite3_exec, whose result is ignored, so it cannot throw while unwinding.
    const auto end = qScopeGuard([&source] { sqlite3_exec(source.get(), "ROLLBACK", nullptr, nullptr, nullptr); });
    counts = countsOf(source);
    version = source.value(QStringLiteral("PRAGMA user_version")).toInt();
    sqlite3_backup* b = sqlite3_backup_init(target.get(), "main", source.get(), "main");
    if (!b)
        target.fail(QStringLiteral("The copy could not begin"));
    int rc;
    // A step of -1 copies every page at once. A busy or locked source is retried every 100 ms with
    // no limit.
    while ((rc = sqlite3_backup_step(b, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED)
        QThread::msleep(100);
    const int finished = sqlite3_backup_finish(b);
    // Both the last step's code and the finish call must report success; finish also frees b after
    // a failed step.
    if (rc != SQLITE_DONE || finished != SQLITE_OK)
        target.fail(QStringLiteral("The copy failed"));
    // One file with no log beside it; a program that opens it again makes it its own log.
    if (target.value(QStringLiteral("PRAGMA journal_mode=DELETE")).compare(u"delete", Qt::CaseInsensitive) != 0)
        target.fail(QStringLiteral("The copy could not be made a file of its own"));
    // A copy through the log always counts. A lock-free copy counts only when the stamp is
    // unchanged and no log appeared; otherwise backup() tries again, and the -wal file now sends
    // that attempt through mode=ro.
    return !alone || (stampOf(file) == before && !QFileInfo::exists(file + QStringLiteral("-wal")));
}

void checkFile(const QString& part, const Counts& counts, int version) {
    const Handle copy(part, SQLITE_OPEN_READONLY);
    // The check gives the single row "ok" when the file is sound; otherwise the message shows its
    // first five rows.
    const QStringList integrity = copy.column(QStringLiteral("PRAGMA integrity_check"));
    if (integrity != QStringList{QStringLiteral("ok")})
        throw db::DbError(QStringLiteral("The copy is damaged: the engine's integrity check says: %1")
                              .arg(integrity.mid(0, 5).join(QStringLiteral("; "))));
    // The version is compared with the one read in the same transaction as the hospital's counts.
    if (const int copied = copy.value(QStringLiteral("PRAGMA user_version")).toInt(); copied != version)
        throw db::DbError(
            QStringLiteral("The copy is of schema version %1, the hospital of %2.").arg(copied).arg(version));
    copy.column(QStringLiteral("BEGIN"));
    if (const QString differences = compared(counts, countsOf(copy)); !differences.isEmpty())
        throw db::DbError(QStringLiteral("The copy's rows differ from the hospital's: %1").arg(differences));
}

// ---- A server's hospital ------------------------------------------------------------------------------

QString run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) {
    QProcess p;
    p.start(program, arguments);
    // waitForStarted waits Qt's default 30 seconds.
    if (!p.waitForStarted())
        throw db::DbError(QStringLiteral("%1 could not be started (%2): install postgresql-client-15.")
                              .arg(program, p.errorString()));
    QByteArray out;
    // Standard output is drained about once a second so a large output cannot fill the pipe and
    // stall the program. When the caller does not want it, it is thrown away.
    while (p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(1000);
        out += p.readAllStandardOutput();
        if (output)
            *output += std::exchange(out, {});
        else
            out.clear();
    }
    if (output)
        *output += p.readAllStandardOutput();
    const QString errors = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    // A crash or a non-zero exit throws with the program's error text; on success that text, such
    // as warnings, is returned.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw db::DbError(QStringLiteral("%1 failed (exit %2): %3").arg(program).arg(p.exitCode()).arg(errors));
    return errors;
}

void dumpServer(const QString& address, const QString& part, Counts& counts) {
    auto c = db::Connection::openPostgres(address);
    QSqlDatabase& session = c->sqlDatabase();
    QSqlQuery q(session);
    const auto exec = [&q](const QString& sql) {
        if (!q.exec(sql))
            throw db::DbError(q.lastError().text(), sql);
    };
    // The counts are read in the snapshot that the dump reads, so both are of one moment.
    exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
    const auto end = qScopeGuard([&q] { q.exec(QStringLiteral("ROLLBACK")); });
    // These are the schemas counted: public and each hospital database's name in lower case,
    // quoted as SQL literals.
    QStringList schemas{QStringLiteral("'public'")};
    for (const QString& name : db::dialect::hospitalDatabases())
        schemas << u'\'' + name.toLower() + u'\'';
    exec(QStringLiteral("SELECT schemaname || '.' || tablename FROM pg_catalog.pg_tables WHERE schemaname IN (%1) "
                        "ORDER BY 1")
             .arg(schemas.join(QStringLiteral(", "))));
    QStringList tables;
    while (q.next())
        tables << q.value(0).toString();
    for (const QString& table : tables) {
        // The name is "schema.table" as pg_tables gives it, used unquoted.
        exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        q.next();
        counts[table] = q.value(0).toLongLong();
    }
    // pg_dump's --snapshot reads this exported snapshot, which stays valid only while this
    // transaction is open. The ROLLBACK guard therefore runs only after pg_dump has finished.
    exec(QStringLiteral("SELECT pg_export_snapshot()"));
    q.next();
    const QString snapshot = q.value(0).toString();
    run(QStringLiteral("pg_dump"), {QStringLiteral("--format=custom"), QStringLiteral("--snapshot=") + snapshot,
                                    QStringLiteral("--file=") + part, address});
}

// The rows of every table in a dump, as pg_restore writes them out: a COPY block's lines, one a row.
Counts countsOfDump(const QString& dump) {
    QByteArray text;
    run(QStringLiteral("pg_restore"), {QStringLiteral("--data-only"), QStringLiteral("--file=-"), dump}, &text);
    Counts counts;
    // pg_restore writes lines such as COPY public."tbX" (...) FROM stdin. Dropping the quotes
    // gives public.tbX, the same form as the server's counts.
    static const QRegularExpression copyLine(QStringLiteral(R"(^COPY ([^ ]+) )"));
    QString table;
    qint64 rows = 0;
    for (const QByteArray& line : text.split('\n')) {
        if (table.isEmpty()) {
            if (const auto m = copyLine.match(QString::fromUtf8(line)); m.hasMatch()) {
                table = m.captured(1).remove(u'"');
                rows = 0;
            }
        } else if (line == "\\.") {
            counts[table] = rows;
            table.clear();
        } else {
            ++rows;
        }
    }
    return counts;
}

void checkDump(const QString& part, const Counts& counts) {
    // A dump that pg_restore cannot read fails here, before any counting.
    run(QStringLiteral("pg_restore"), {QStringLiteral("--list"), part});
    Counts dumped = countsOfDump(part);
    // A table without rows has no COPY block.
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it.value() == 0 && !dumped.contains(it.key()))
            dumped[it.key()] = 0;
    if (const QString differences = compared(counts, dumped); !differences.isEmpty())
        throw db::DbError(QStringLiteral("The dump's rows differ from the hospital's: %1").arg(differences));
}

// ---- The folder of copies -----------------------------------------------------------------------------

QStringList keepLast(const QDir& folder, const QString& suffix, int keep) {
    // Only names of this exact dated form are counted, so other files that match the glob are left
    // alone.
    const QRegularExpression copyName(QStringLiteral(R"(^hospital-\d{4}-\d\d-\d\d-\d{6}\.%1$)").arg(suffix));
    QStringList copies;
    // Sorting by name sorts by moment, because the stamp runs from year to second. takeFirst
    // therefore gives the oldest; with keep 14 and 15 copies, one is removed.
    for (const QString& name : folder.entryList({QStringLiteral("hospital-*.") + suffix}, QDir::Files, QDir::Name))
        if (copyName.match(name).hasMatch())
            copies << name;
    QStringList removed;
    while (copies.size() > keep) {
        const QString oldest = folder.filePath(copies.takeFirst());
        // Here the new copy is already named and kept, and the throw says so.
        if (!QFile::remove(oldest))
            throw db::DbError(
                QStringLiteral("The new copy was made, but the older copy %1 could not be removed.").arg(oldest));
        removed << oldest;
    }
    return removed;
}

} // namespace

BackupReport backup(const BackupOptions& options, const std::function<void(const QString&)>& say) {
    ensureRegistered();
    if (options.hospital.isEmpty())
        throw db::DbError(QStringLiteral("No hospital was named to copy."));
    if (options.destination.isEmpty())
        throw db::DbError(QStringLiteral("No folder was named for the copy."));
    if (options.keep < 1)
        throw db::DbError(QStringLiteral("At least the new copy is kept: --keep needs a number from 1."));
    const QFileInfo destination(options.destination);
    if (!destination.isDir() || !destination.isWritable())
        throw db::DbError(QStringLiteral("The folder %1 for the copy does not exist or may not be written by this "
                                         "user: make it, on another disk, or name another.")
                              .arg(options.destination));
    const QDir folder(destination.absoluteFilePath());
    const bool server = db::Connection::isServerAddress(options.hospital);
    const QString suffix = server ? QStringLiteral("dump") : QStringLiteral("db");
    // A copy's name is its moment, to the second: a second copy within the same second waits for the next.
    QString name;
    // When a copy of this second already exists, the loop waits 200 ms and takes the clock again.
    for (;;) {
        name =
            QStringLiteral("hospital-%1.%2").arg(QDateTime::currentDateTime().toString(u"yyyy-MM-dd-HHmmss"), suffix);
        if (!QFileInfo::exists(folder.filePath(name)))
            break;
        QThread::msleep(200);
    }
    const QString copy = folder.filePath(name);
    // The leading dot hides the part, and its ".part" ending keeps it out of keepLast's pattern.
    // Being in the same folder makes the rename a move within one file system.
    const QString part = folder.filePath(u'.' + name + QStringLiteral(".part"));
    // The part is removed, with any rollback journal SQLite left beside it, on every way out until
    // dismissed.
    auto removePart = qScopeGuard([&part] {
        QFile::remove(part);
        QFile::remove(part + QStringLiteral("-journal"));
    });
    // This removes a part left by an earlier run that stopped.
    QFile::remove(part);
    Counts counts;
    try {
        if (server) {
            if (say)
                say(QStringLiteral("dumping %1").arg(options.hospital));
            dumpServer(options.hospital, part, counts);
            checkDump(part, counts);
        } else {
            const QString file = QFileInfo(databaseFile(options.hospital)).absoluteFilePath();
            // A missing or empty file is refused rather than copied as an empty hospital.
            if (!QFileInfo(file).isFile() || QFileInfo(file).size() == 0)
                throw db::DbError(QStringLiteral("There is no hospital database %1 to copy: name its folder by "
                                                 "PULMO_DATABASE, as the workstations do.")
                                      .arg(file));
            if (say)
                say(QStringLiteral("copying %1").arg(file));
            int version = 0;
            // Each attempt starts from a removed part. The third file that changed under its copy
            // ends the backup.
            for (int attempt = 1;; ++attempt) {
                QFile::remove(part);
                if (copyFile(file, part, counts, version))
                    break;
                if (attempt == 3)
                    throw db::DbError(
                        QStringLiteral("The hospital database %1 changed under every copy taken: try again.")
                            .arg(file));
            }
            checkFile(part, counts, version);
        }
        // The part's contents reach the disk before the copy takes its name.
        syncFile(part, false);
        if (!QFile::rename(part, copy))
            throw db::DbError(QStringLiteral("The checked copy %1 could not be named %2.").arg(part, copy));
    } catch (const db::DbError& e) {
        // The message gets a closing sentence, and the failed statement is kept.
        throw db::DbError(e.message() + QStringLiteral(" No copy was kept; the hospital was not changed."),
                          e.statement());
    }
    removePart.dismiss();
    // Syncing the folder makes the rename itself last.
    syncFile(folder.path(), true);
    BackupReport report;
    report.copy = copy;
    // These are the hospital's counts, which the check found equal to the copy's.
    report.tables = int(counts.size());
    for (const qint64 rows : counts)
        report.rows += rows;
    // Pruning runs only after the new copy is named, and the new copy counts toward keep.
    report.removed = keepLast(folder, suffix, options.keep);
    return report;
}

} // namespace hospitaldb
