/*
 * Provides a SQLite file layer for tests that passes every call to the base layer unless
 * process-wide atomic switches say otherwise. "Away" fails opening and most disk calls, "full"
 * turns writes into SQLITE_FULL, and "failing" fails reads and writes. A sync can also be slowed
 * once, or refused a set number of times, with a one-shot action run at the first refused sync.
 * Between `startRecording` and `stopRecording`, each successful write and sync is listed with the
 * path of its file. The last two helpers copy the database and its WAL as a crash leaves them,
 * then open the copy.
 */
#include "support/fileoutage.h"

#include "platform/db/connection.h"
#include "platform/db/filelayer.h"

#include <QFile>
#include <QTemporaryDir>

#include <QHash>
#include <QMutex>
#include <QThread>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <utility>

namespace testsupport::fileoutage {

namespace {

std::atomic<bool> gAway{false};
std::atomic<bool> gFull{false};
std::atomic<bool> gFailing{false};
// Consumed by exchange, so only one sync sleeps.
std::atomic<int> gSlowSyncMs{0};
std::atomic<bool> gSlowSyncFails{false};
// Syncs still to refuse; each refused sync takes one.
std::atomic<int> gSyncsRefused{0};
QMutex gAtRefusedMutex;
std::function<void()> gAtRefused;

// The files open, by their paths, and what reached them while recorded.
QMutex gRecordMutex;
// Filled by `open` and emptied by `close`, so a write or sync can be named by its file's path.
QHash<sqlite3_file*, QString> gPaths;
bool gRecording = false;
QList<Reached> gReached;

// A file opened without a name is listed with an empty path.
void reached(sqlite3_file* f, bool sync) {
    const QMutexLocker lock(&gRecordMutex);
    if (gRecording)
        gReached.append({gPaths.value(f), sync});
}

// The layer: while the file is away every call that reaches the disk fails, as on a share that dropped.
struct Outage : db::FileLayer<Outage> {
    using Base = db::FileLayer<Outage>;
    static int read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
        return gAway || gFailing ? SQLITE_IOERR_READ : Base::read(f, buffer, amount, offset);
    }
    static int write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
        // Checked before away or failing, so a full disk answers SQLITE_FULL even while the file
        // is also away.
        if (gFull)
            return SQLITE_FULL; // what SQLite's own layer answers when the disk refuses a write for want of room
        if (gAway || gFailing)
            return SQLITE_IOERR_WRITE;
        const int rc = Base::write(f, buffer, amount, offset);
        if (rc == SQLITE_OK)
            reached(f, false);
        return rc;
    }
    // Only "away" fails a truncate; full and failing let it through.
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        return gAway ? SQLITE_IOERR_TRUNCATE : Base::truncate(f, size);
    }
    static int sync(sqlite3_file* f, int flags) {
        // For example, `slowNextSync(200, true)` makes this sync sleep 200 ms and then fail, and
        // clears both switches.
        if (const int slow = gSlowSyncMs.exchange(0); slow > 0) {
            QThread::msleep(slow);
            if (gSlowSyncFails.exchange(false))
                return SQLITE_IOERR_FSYNC;
        }
        if (gAway)
            return SQLITE_IOERR_FSYNC;
        // On a lost race, compare_exchange_weak reloads `left`, so concurrent syncs never take
        // more refusals than were set. After `refuseSyncs(2)`, two syncs fail and the third
        // reaches the disk.
        for (int left = gSyncsRefused; left > 0;) {
            if (gSyncsRefused.compare_exchange_weak(left, left - 1)) {
                std::function<void()> act;
                {
                    const QMutexLocker lock(&gAtRefusedMutex);
                    // The action is taken out under the lock and run outside it, so it runs once
                    // and may itself call `atRefusedSync`.
                    act = std::exchange(gAtRefused, {});
                }
                if (act)
                    act();
                return SQLITE_IOERR_FSYNC;
            }
        }
        const int rc = Base::sync(f, flags);
        if (rc == SQLITE_OK)
            reached(f, true);
        return rc;
    }
    static int size(sqlite3_file* f, sqlite3_int64* size) { return gAway ? SQLITE_IOERR_FSTAT : Base::size(f, size); }
    static int lock(sqlite3_file* f, int level) { return gAway ? SQLITE_IOERR_LOCK : Base::lock(f, level); }
    static int checkReservedLock(sqlite3_file* f, int* out) {
        return gAway ? SQLITE_IOERR_CHECKRESERVEDLOCK : Base::checkReservedLock(f, out);
    }
    static int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** p) {
        return gAway ? SQLITE_IOERR_SHMMAP : Base::shmMap(f, page, size, extend, p);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        // Only taking a lock is refused; releasing still goes through.
        if (gAway && (flags & SQLITE_SHM_LOCK))
            return SQLITE_IOERR_SHMLOCK;
        return Base::shmLock(f, offset, n, flags);
    }
    static int fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** p) {
        if (gAway) {
            *p = nullptr; // no mapping: SQLite reads instead, and the read fails
            return SQLITE_OK;
        }
        return Base::fetch(f, offset, amount, p);
    }
    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        if (gAway) {
            // A null method table tells SQLite that the failed file needs no close.
            f->pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
        const int rc = Base::open(vfs, name, f, flags, outFlags);
        // Files opened without a name are not tracked.
        if (rc == SQLITE_OK && name) {
            const QMutexLocker lock(&gRecordMutex);
            gPaths.insert(f, QString::fromUtf8(name));
        }
        return rc;
    }
    static int close(sqlite3_file* f) {
        {
            const QMutexLocker lock(&gRecordMutex);
            gPaths.remove(f);
        }
        return Base::close(f);
    }
    static int remove(sqlite3_vfs* vfs, const char* name, int syncDir) {
        return gAway ? SQLITE_IOERR_DELETE : Base::remove(vfs, name, syncDir);
    }
    static int access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
        return gAway ? SQLITE_IOERR_ACCESS : Base::access(vfs, name, flags, out);
    }
};

} // namespace

void install() {
    if (!Outage::install("pulmo-file-outage"))
        qFatal("file outage: the file layer could not be installed");
}

void setAway(bool away) {
    gAway = away;
}

bool isAway() {
    return gAway;
}

void setFull(bool full) {
    gFull = full;
}

void setFailing(bool failing) {
    gFailing = failing;
}

void slowNextSync(int ms, bool fails) {
    // Fails is stored before ms, so any sync that sees the delay also sees whether it fails.
    gSlowSyncFails = fails && ms > 0;
    gSlowSyncMs = ms;
}

void refuseSyncs(int count) {
    gSyncsRefused = count;
}

void atRefusedSync(std::function<void()> act) {
    const QMutexLocker lock(&gAtRefusedMutex);
    gAtRefused = std::move(act);
}

void startRecording() {
    const QMutexLocker lock(&gRecordMutex);
    gReached.clear();
    gRecording = true;
}

// A folder sync bypasses this layer, so the caller records it here as a sync.
void recordFolderSync(const QString& folder) {
    const QMutexLocker lock(&gRecordMutex);
    if (gRecording)
        gReached.append({folder, true});
}

QList<Reached> stopRecording() {
    const QMutexLocker lock(&gRecordMutex);
    gRecording = false;
    // Hands the list over and leaves an empty one for the next recording.
    return std::exchange(gReached, {});
}

QString copiedAsACrashLeavesIt(const QString& file, const QTemporaryDir& into) {
    // The copy keeps the name hospital.db, so its WAL sits where SQLite looks for hospital.db-wal.
    const QString copy = into.filePath(QStringLiteral("hospital.db"));
    // Stale copies are removed first. A missing WAL is skipped rather than copied. No checkpoint
    // runs, so the copy holds exactly what reached the files.
    for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        QFile::remove(copy + suffix);
        if (QFile::exists(file + suffix) && !QFile::copy(file + suffix, copy + suffix))
            qFatal("the file %s could not be copied", qPrintable(file + suffix));
    }
    return copy;
}

// The connection opens only the copy; the original files stay as they were.
std::shared_ptr<db::Connection> openedAfterACrash(const QString& file, const QTemporaryDir& into) {
    return db::Connection::openSqlite(copiedAsACrashLeavesIt(file, into));
}

} // namespace testsupport::fileoutage
