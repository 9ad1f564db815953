#include "support/fileoutage.h"

#include <QtGlobal>
#include <atomic>
#include <sqlite3.h>

namespace testsupport::fileoutage {

namespace {

std::atomic<bool> gAway{false};
std::atomic<bool> gFull{false};
std::atomic<bool> gFailing{false};
sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gVfs;
sqlite3_io_methods gMethods;

// Our file, with SQLite's own right behind it in the same block.
struct File {
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real();
}

int fileClose(sqlite3_file* f) {
    return real(f)->pMethods->xClose(real(f));
}
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return gAway || gFailing ? SQLITE_IOERR_READ : real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (gFull)
        return SQLITE_FULL; // what SQLite's own layer answers when the disk refuses a write for want of room
    return gAway || gFailing ? SQLITE_IOERR_WRITE : real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return gAway ? SQLITE_IOERR_TRUNCATE : real(f)->pMethods->xTruncate(real(f), size);
}
int fileSync(sqlite3_file* f, int flags) {
    return gAway ? SQLITE_IOERR_FSYNC : real(f)->pMethods->xSync(real(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return gAway ? SQLITE_IOERR_FSTAT : real(f)->pMethods->xFileSize(real(f), size);
}
int fileLock(sqlite3_file* f, int level) {
    return gAway ? SQLITE_IOERR_LOCK : real(f)->pMethods->xLock(real(f), level);
}
int fileUnlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out) {
    return gAway ? SQLITE_IOERR_CHECKRESERVEDLOCK : real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int fileDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** p) {
    return gAway ? SQLITE_IOERR_SHMMAP : real(f)->pMethods->xShmMap(real(f), page, size, extend, p);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    if (gAway && (flags & SQLITE_SHM_LOCK))
        return SQLITE_IOERR_SHMLOCK;
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** p) {
    if (gAway) {
        *p = nullptr; // no mapping: SQLite reads instead, and the read fails
        return SQLITE_OK;
    }
    return real(f)->pMethods->xFetch(real(f), offset, amount, p);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return real(f)->pMethods->xUnfetch(real(f), offset, p);
}

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    f->pMethods = nullptr;
    if (gAway)
        return SQLITE_CANTOPEN;
    sqlite3_file* inner = real(f);
    const int rc = gReal->xOpen(gReal, name, inner, flags, outFlags);
    if (inner->pMethods) {
        gMethods.iVersion = qMin(inner->pMethods->iVersion, 3);
        f->pMethods = &gMethods;
    }
    return rc;
}
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return gAway ? SQLITE_IOERR_DELETE : gReal->xDelete(gReal, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return gAway ? SQLITE_IOERR_ACCESS : gReal->xAccess(gReal, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return gReal->xFullPathname(gReal, name, size, out);
}

} // namespace

void install() {
    if (gReal)
        return;
    gReal = sqlite3_vfs_find(nullptr);
    if (!gReal)
        qFatal("file outage: SQLite has no default file layer");
    gMethods = sqlite3_io_methods{3,
                                  fileClose,
                                  fileRead,
                                  fileWrite,
                                  fileTruncate,
                                  fileSync,
                                  fileSize,
                                  fileLock,
                                  fileUnlock,
                                  fileCheckReservedLock,
                                  fileControl,
                                  fileSectorSize,
                                  fileDeviceCharacteristics,
                                  fileShmMap,
                                  fileShmLock,
                                  fileShmBarrier,
                                  fileShmUnmap,
                                  fileFetch,
                                  fileUnfetch};
    gVfs = *gReal;
    gVfs.szOsFile = int(sizeof(File)) + gReal->szOsFile;
    gVfs.zName = "pulmo-file-outage";
    gVfs.pNext = nullptr;
    gVfs.xOpen = vfsOpen;
    gVfs.xDelete = vfsDelete;
    gVfs.xAccess = vfsAccess;
    gVfs.xFullPathname = vfsFullPathname;
    if (sqlite3_vfs_register(&gVfs, 1) != SQLITE_OK)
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

} // namespace testsupport::fileoutage
