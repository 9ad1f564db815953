// The embedded file shared by several workstations: waiting for another workstation's write, said on the
// status line, and copying the file's log.

#include "platform/db/embeddedwait.h"

#include "platform/db/connection.h"
#include "platform/db/waiting.h"


#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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
// the status line, and counted there each second, so that the user knows what the step waits for (each
// word stands only a little longer than the next is due, so the line clears itself once the wait is over);
// the windows are drawn meanwhile every fifth of a second.
thread_local bool tCopyingTheLog = false;
constexpr qint64 kFileWait = Connection::kLockWaitMs;
thread_local qint64 tFileWait = kFileWait; // shorter inside withShortWait()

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
            sayWhileWaiting(stoppedWaitingStatus(false), 5000);
        return 0;
    }
    if (!tCopyingTheLog && elapsed >= kWaitSaid && elapsed / 1000 + 1 != said) {
        said = elapsed / 1000 + 1;
        sayWhileWaiting(waitingStatus(false, said), 1500);
    } else if (!tCopyingTheLog) {
        keepWindowsDrawn(elapsed);
    }
    QThread::usleep(count < 20 ? 250 : 1000);
    return 1;
}

thread_local int tTurnsHeld = 0; // turns this thread holds (FileTurn), on any connection
thread_local bool tLogDue = false; // a commit under a turn left the log to copy once the turn is let go

// A log of kLogPages pages or more is copied into the database, and the log is started again from its
// beginning. SQLite's own copy goes only as far as no other workstation still reads and never starts the
// log again while one does; with several workstations saving at once the log so grew past its size for
// good, and every commit after that copied and synced the file again. Here the copy is made in two steps.
// First everything the log holds is copied and synced while the other workstations go on writing (the
// log only grows at its end meanwhile): that step holds no turn. Then, with the file's turn taken as a
// write takes it (no other workstation writes meanwhile), the few pages written during that copy are
// copied too, and once no other workstation reads the log any more it is started again; holding the
// others up only for that remainder, not for the whole copy and its syncs. The wait is brief: when the
// others keep the file longer, the log is left as it is and the next commit tries again.
void copyTheLogNow(sqlite3* handle, FileTurn* turn) {
    int logged = 0;
    if (sqlite3_wal_checkpoint_v2(handle, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, nullptr) != SQLITE_OK)
        return; // another workstation is copying the log already
    if (logged < kLogPages)
        return; // another workstation started the log again since this commit
    tCopyingTheLog = true;
    const auto done = qScopeGuard([] { tCopyingTheLog = false; });
    const ShortFileWait brief(kLogCopyWait);
    if (turn && !turn->take())
        return;
    const auto letGo = qScopeGuard([turn] {
        if (turn)
            turn->letGo();
    });
    sqlite3_wal_checkpoint_v2(handle, "main", SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
}

// After a commit. The commit itself is done either way: its answer stays a success. A commit made under
// the file's turn (a transaction's) leaves the copy until the turn is let go (copyTheLogIfDue): the
// copy's syncs took many saves' time, and every other workstation waited for them.
int copyTheLog(void*, sqlite3* handle, const char*, int pages) {
    if (pages < kLogPages)
        return SQLITE_OK;
    if (tTurnsHeld > 0)
        tLogDue = true;
    else
        copyTheLogNow(handle, nullptr);
    return SQLITE_OK;
}

} // namespace

void waitForTheFileAsTheProgramDoes(sqlite3* handle) {
    sqlite3_busy_handler(handle, waitForTheFile, nullptr);
    sqlite3_wal_hook(handle, copyTheLog, nullptr);
}

void copyTheLogIfDue(sqlite3* handle, FileTurn* turn) {
    if (!tLogDue || tTurnsHeld > 0)
        return;
    tLogDue = false;
    copyTheLogNow(handle, turn);
}

// The turn's file holds one lock shared by every program that maps it: made ready once, by the first
// program, while it holds the file itself locked.
struct FileTurn::Shared {
    static constexpr quint32 kReady = 0x70756c6d; // "pulm"
    quint32 ready;
    pthread_mutex_t lock;
};

FileTurn::FileTurn(const QString& file) {
    const QByteArray path = (QFileInfo(file).absoluteFilePath() + QStringLiteral("-turn")).toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        qWarning("%s cannot be made (%d): the workstations wait for the hospital file by the engine's own wait",
                 path.constData(), errno);
        return;
    }
    void* mapped = MAP_FAILED;
    if (::flock(fd, LOCK_EX) == 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && (st.st_size >= off_t(sizeof(Shared)) || ::ftruncate(fd, sizeof(Shared)) == 0))
            mapped = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (mapped != MAP_FAILED) {
            auto* shared = static_cast<Shared*>(mapped);
            if (shared->ready != Shared::kReady) {
                // Shared by the programs, given to the next when its holder ends, and refusing a thread that
                // holds it already.
                pthread_mutexattr_t attributes;
                pthread_mutexattr_init(&attributes);
                pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
                pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
                pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ERRORCHECK);
                pthread_mutex_init(&shared->lock, &attributes);
                pthread_mutexattr_destroy(&attributes);
                __atomic_store_n(&shared->ready, Shared::kReady, __ATOMIC_RELEASE);
            }
            m_shared = shared;
        }
        ::flock(fd, LOCK_UN);
    }
    ::close(fd); // the mapping stays
    if (!m_shared)
        qWarning("%s cannot be shared (%d): the workstations wait for the hospital file by the engine's own wait",
                 path.constData(), errno);
}

FileTurn::~FileTurn() {
    letGo();
    if (m_shared)
        ::munmap(m_shared, sizeof(Shared));
}

bool FileTurn::take() {
    if (!m_shared || m_held)
        return true;
    QElapsedTimer waited;
    waited.start();
    const DatabaseWait drawing;
    qint64 said = 0;
    for (;;) {
        const qint64 elapsed = waited.elapsed();
        const qint64 limit = tFileWait;
        if (elapsed > limit) {
            if (said > 0)
                sayWhileWaiting(stoppedWaitingStatus(false), 5000);
            return false;
        }
        // Asleep until the turn comes, or until the windows are to be drawn or the next word of the status
        // line is due.
        const qint64 nextWord = elapsed < kWaitSaid ? kWaitSaid : (elapsed / 1000 + 1) * 1000;
        const qint64 slice =
            qMax<qint64>(1, qMin(qMin(nextWord, limit + 1) - elapsed, drawing.untilDrawingDue()));
        timespec until{};
        clock_gettime(CLOCK_MONOTONIC, &until);
        until.tv_sec += time_t(slice / 1000);
        until.tv_nsec += long((slice % 1000) * 1000000);
        if (until.tv_nsec >= 1000000000L) {
            until.tv_sec += 1;
            until.tv_nsec -= 1000000000L;
        }
        const int taken = pthread_mutex_clocklock(&m_shared->lock, CLOCK_MONOTONIC, &until);
        if (taken == 0 || taken == EOWNERDEAD) {
            // A program that held the turn ended: its transaction ended with it (the engine undoes it).
            if (taken == EOWNERDEAD)
                pthread_mutex_consistent(&m_shared->lock);
            m_held = true;
            ++tTurnsHeld;
            return true;
        }
        if (taken != ETIMEDOUT) {
            // This thread holds the turn on another connection (a test's two workstations on one thread), or
            // the lock cannot be had: the engine's own wait decides, as before there was a turn.
            return true;
        }
        const qint64 now = waited.elapsed();
        if (now >= kWaitSaid && now / 1000 + 1 != said && now <= limit) {
            said = now / 1000 + 1;
            sayWhileWaiting(waitingStatus(false, said), 1500);
        } else {
            drawing.keepDrawn();
        }
    }
}

void FileTurn::letGo() {
    if (!m_held)
        return;
    m_held = false;
    --tTurnsHeld;
    pthread_mutex_unlock(&m_shared->lock);
}

ShortFileWait::ShortFileWait(qint64 wait) : m_before(tFileWait) {
    tFileWait = wait;
}

ShortFileWait::~ShortFileWait() {
    tFileWait = m_before;
}

} // namespace db
