// The embedded file's syncs made with the windows drawn: a layer over the engine's own file layer whose
// files do all the engine's own do, but whose syncs on the window thread run on a thread of their own while
// the windows are drawn and a slow one is said.

#include "platform/db/embeddedsync.h"

#include "platform/db/filelayer.h"
#include "platform/db/waiting.h"

#include "platform/forms/status.h"

#include <QElapsedTimer>
#include <QtGlobal>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

namespace db {

namespace {

// The thread that makes the window thread's syncs, one at a time, for as long as the program runs.
class Syncer {
public:
    Syncer() {
        std::thread([this] { run(); }).detach();
    }
    void start(sqlite3_file* file, int flags) {
        const std::lock_guard lock(m_mutex);
        m_file = file;
        m_flags = flags;
        m_done = false;
        m_changed.notify_all();
    }
    // Waits up to `ms` milliseconds for the sync: true, with its answer, once it is done.
    bool await(qint64 ms, int& rc) {
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_done; }))
            return false;
        rc = m_rc;
        return true;
    }

private:
    void run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_file != nullptr; });
            sqlite3_file* file = std::exchange(m_file, nullptr);
            const int flags = m_flags;
            lock.unlock();
            const int rc = file->pMethods->xSync(file, flags);
            lock.lock();
            m_rc = rc;
            m_done = true;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    sqlite3_file* m_file = nullptr;
    int m_flags = 0;
    int m_rc = SQLITE_OK;
    bool m_done = true;
};

// The files the engine has open through the layer: the database each belongs to, and whether it is that
// database's log.
struct Opened {
    std::string database;
    bool log = false;
};
std::mutex gOpenedMutex;
std::unordered_map<sqlite3_file*, Opened> gOpened;

bool opened(sqlite3_file* f, Opened& found) {
    const std::lock_guard lock(gOpenedMutex);
    const auto it = gOpened.find(f);
    if (it == gOpened.end())
        return false;
    found = it->second;
    return true;
}

// A transaction's writes to a log, from the moment its connection takes the log's write lock (which only
// one connection of any workstation holds at a time) until it lets go of it: where the first of them went.
// The engine calls its files on the thread of the connection, so the lock and the writes meet on this one.
struct Batch {
    sqlite3_int64 first = -1;
    bool frames = false; // pages written, not only the log's header
};
thread_local std::unordered_map<std::string, Batch> tBatches;
thread_local RefusedCommit tRefused = RefusedCommit::None;

// The log's header and the header of each of its frames, in bytes.
constexpr sqlite3_int64 kLogHeader = 32;
constexpr int kFrameHeader = 24;

// The layer: the syncs of the window thread made on the syncer's thread; a log's sync that the disk refused
// at a commit undone on the disk before the engine hears of it.
struct SyncLayer : FileLayer<SyncLayer> {
    using Base = FileLayer<SyncLayer>;
    static int sync(sqlite3_file* f, int flags);
    static int write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset);
    static int shmLock(sqlite3_file* f, int offset, int n, int flags);
    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags);
    static int close(sqlite3_file* f);
};

int SyncLayer::open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    const int rc = Base::open(vfs, name, f, flags, outFlags);
    if (rc == SQLITE_OK && name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL))) {
        const std::lock_guard lock(gOpenedMutex);
        gOpened[f] = Opened{sqlite3_filename_database(name), (flags & SQLITE_OPEN_WAL) != 0};
    }
    return rc;
}

int SyncLayer::close(sqlite3_file* f) {
    {
        const std::lock_guard lock(gOpenedMutex);
        gOpened.erase(f);
    }
    return Base::close(f);
}

int SyncLayer::shmLock(sqlite3_file* f, int offset, int n, int flags) {
    const int rc = Base::shmLock(f, offset, n, flags);
    // The log's write lock is the first of the shared index's locks.
    constexpr int exclusive = SQLITE_SHM_EXCLUSIVE;
    if (rc != SQLITE_OK || offset != 0 || n != 1 || !(flags & exclusive))
        return rc;
    Opened database;
    if (!opened(f, database))
        return rc;
    if (flags & SQLITE_SHM_LOCK)
        tBatches[database.database] = Batch{};
    else
        tBatches.erase(database.database);
    return rc;
}

int SyncLayer::write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    const int rc = Base::write(f, buffer, amount, offset);
    if (rc != SQLITE_OK || tBatches.empty())
        return rc;
    Opened file;
    if (!opened(f, file) || !file.log)
        return rc;
    const auto batch = tBatches.find(file.database);
    if (batch == tBatches.end())
        return rc;
    if (batch->second.first < 0 || offset < batch->second.first)
        batch->second.first = offset;
    if (offset >= kLogHeader)
        batch->second.frames = true;
    return rc;
}

// A sync made with the windows drawn on the window thread, as the engine makes it on any other.
int syncDrawn(sqlite3_file* inner, int flags) {
    if (!forms::windowsDrawnHere())
        return inner->pMethods->xSync(inner, flags);
    static Syncer* syncer = new Syncer;
    syncer->start(inner, flags);
    QElapsedTimer waited;
    waited.start();
    const DatabaseWait drawing;
    qint64 said = 0; // the seconds the status line counted last
    int rc = SQLITE_OK;
    for (;;) {
        const qint64 elapsed = waited.elapsed();
        const qint64 nextWord = elapsed < kWaitSaid ? kWaitSaid : (elapsed / 1000 + 1) * 1000;
        if (syncer->await(qMin(nextWord - elapsed, drawing.untilDrawingDue()), rc))
            break;
        const qint64 now = waited.elapsed();
        if (now >= kWaitSaid && now / 1000 + 1 != said) {
            said = now / 1000 + 1;
            sayWhileWaiting(unconfirmedStatus(said), 1500);
        } else {
            drawing.keepDrawn();
        }
    }
    if (said > 0)
        sayWhileWaiting(QString()); // the line cleared once the disk confirmed the sync
    return rc;
}

int SyncLayer::sync(sqlite3_file* f, int flags) {
    sqlite3_file* inner = below(f);
    const int rc = syncDrawn(inner, flags);
    if (rc == SQLITE_OK)
        return rc;
    Opened file;
    if (!opened(f, file) || !file.log)
        return rc;
    const auto batch = tBatches.find(file.database);
    if (batch == tBatches.end() || !batch->second.frames)
        return rc;
    // The commit's pages, its last one marked as the commit, stand in the log beyond what the shared index
    // counts, with the checksums that make a later opening take them as committed: after a crash the log
    // would bring back a save the user was told was not kept. The header of the transaction's first frame
    // zeroed, and synced, makes that frame, and with it every later one, fail the opening's check for good;
    // the next commit writes its own frames over them. The log's header, when the transaction began the
    // log anew, is kept: it was synced before the frames were written.
    const sqlite3_int64 first = qMax(batch->second.first, kLogHeader);
    static const char zeros[kFrameHeader] = {};
    const bool undone = inner->pMethods->xWrite(inner, zeros, kFrameHeader, first) == SQLITE_OK &&
                        syncDrawn(inner, flags) == SQLITE_OK;
    tRefused = undone ? RefusedCommit::Undone : RefusedCommit::NotUndone;
    batch->second = Batch{};
    return rc;
}

} // namespace

RefusedCommit takeRefusedCommit() {
    return std::exchange(tRefused, RefusedCommit::None);
}

void syncWithTheWindowsDrawn() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!SyncLayer::install("pulmo-sync"))
            qWarning("the embedded engine's file layer could not be installed: its syncs keep the windows undrawn");
    });
}

} // namespace db
