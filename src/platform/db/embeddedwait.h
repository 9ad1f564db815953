#pragma once

#include <QtGlobal>

struct sqlite3;

namespace db {

// Makes the embedded file's connection wait for another workstation's write as the program does (short
// sleeps, said on the status line, at most Connection::kLockWaitMs) and copy the file's log as it does.
void waitForTheFileAsTheProgramDoes(sqlite3* handle);

// While it lives, a wait for the file on this thread gives up after `wait` milliseconds.
class ShortFileWait {
public:
    explicit ShortFileWait(qint64 wait);
    ~ShortFileWait();
    ShortFileWait(const ShortFileWait&) = delete;
    ShortFileWait& operator=(const ShortFileWait&) = delete;
};

} // namespace db
