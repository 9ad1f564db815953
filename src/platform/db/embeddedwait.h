#pragma once

#include <QString>
#include <QtGlobal>

struct sqlite3;

namespace db {

// Makes the embedded file's connection wait for another workstation's write as the program does (short
// sleeps, said on the status line, at most Connection::kLockWaitMs) and copy the file's log as it does.
void waitForTheFileAsTheProgramDoes(sqlite3* handle);

class FileTurn;

// After a transaction's commit, once its turn is let go: the copy of the file's log that the commit found
// due, made beside the other workstations' writes (`turn` is taken only for the copy's last few pages).
void copyTheLogIfDue(sqlite3* handle, FileTurn* turn);

// The embedded file's turn to write. A workstation's write transaction takes it before the engine's own
// write lock and lets it go after its commit or rollback; the others wait for it asleep in the kernel, and
// one of them is woken the moment it is let go. Without it every waiting workstation tried the engine's
// lock again each quarter of a millisecond: with several waiting, the tries took the processors from the
// one that held the file, and the file stood idle between a commit and the next try. The turn is a lock of
// the operating system kept in a small file beside the hospital file ("-turn", as the engine keeps its
// "-wal" and "-shm" there: the workstations that share a file in WAL mode run on one machine); a program
// that ends holding it gives it to the next.
class FileTurn {
public:
    explicit FileTurn(const QString& file);
    ~FileTurn();
    FileTurn(const FileTurn&) = delete;
    FileTurn& operator=(const FileTurn&) = delete;
    // Waits for the turn as long as a step on this thread waits for the file (15 seconds, less inside a
    // ShortFileWait), said on the status line as the engine's own wait is; false when it did not come.
    // Without a turn (its file could not be made, or this thread holds it on another connection) the
    // engine's own wait alone decides.
    bool take();
    void letGo();
    bool held() const { return m_held; }

private:
    struct Shared;
    Shared* m_shared = nullptr;
    bool m_held = false;
};

// While it lives, a wait for the file on this thread gives up after `wait` milliseconds.
class ShortFileWait {
public:
    explicit ShortFileWait(qint64 wait);
    ~ShortFileWait();
    ShortFileWait(const ShortFileWait&) = delete;
    ShortFileWait& operator=(const ShortFileWait&) = delete;

private:
    qint64 m_before;
};

} // namespace db
