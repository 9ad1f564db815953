// The embedded file shared by several workstations: waiting for another workstation's write, said on the
// status line, and copying the file's log.

#include "platform/db/embeddedwait.h"

#include "platform/db/connection.h"
#include "platform/db/waiting.h"

#include "platform/forms/status.h"

#include <QElapsedTimer>
#include <QThread>
#include <sqlite3.h>

namespace db {

namespace {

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

} // namespace

void waitForTheFileAsTheProgramDoes(sqlite3* handle) {
    sqlite3_busy_handler(handle, waitForTheFile, nullptr);
    sqlite3_wal_hook(handle, copyTheLog, nullptr);
}

ShortFileWait::ShortFileWait(qint64 wait) {
    tFileWait = wait;
}

ShortFileWait::~ShortFileWait() {
    tFileWait = kFileWait;
}

} // namespace db
