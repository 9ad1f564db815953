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
#include <thread>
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

// The layer: the syncs of the window thread made on the syncer's thread.
struct SyncLayer : FileLayer<SyncLayer> {
    static int sync(sqlite3_file* f, int flags);
};

int SyncLayer::sync(sqlite3_file* f, int flags) {
    sqlite3_file* inner = below(f);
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

} // namespace

void syncWithTheWindowsDrawn() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!SyncLayer::install("pulmo-sync"))
            qWarning("the embedded engine's file layer could not be installed: its syncs keep the windows undrawn");
    });
}

} // namespace db
