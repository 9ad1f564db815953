#pragma once

#include <QtGlobal>
#include <sqlite3.h>

namespace db {

// A layer over the embedded engine's file layer, made the engine's default: its files hand every call to the
// file of the layer below, but those the layer answers itself. A layer is a class of static members that
// derives from FileLayer<itself> and declares again the calls it answers (sync, read, open …), which may
// hand on to the base's; install() puts it over the layer that is the default then.
template <class Layer> class FileLayer {
public:
    // Makes the layer the engine's default, once; false when it could not be.
    static bool install(const char* name);

    static sqlite3_file* below(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1); }

    static int close(sqlite3_file* f) { return below(f)->pMethods->xClose(below(f)); }
    static int read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
        return below(f)->pMethods->xRead(below(f), buffer, amount, offset);
    }
    static int write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
        return below(f)->pMethods->xWrite(below(f), buffer, amount, offset);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) { return below(f)->pMethods->xTruncate(below(f), size); }
    static int sync(sqlite3_file* f, int flags) { return below(f)->pMethods->xSync(below(f), flags); }
    static int size(sqlite3_file* f, sqlite3_int64* size) { return below(f)->pMethods->xFileSize(below(f), size); }
    static int lock(sqlite3_file* f, int level) { return below(f)->pMethods->xLock(below(f), level); }
    static int unlock(sqlite3_file* f, int level) { return below(f)->pMethods->xUnlock(below(f), level); }
    static int checkReservedLock(sqlite3_file* f, int* out) {
        return below(f)->pMethods->xCheckReservedLock(below(f), out);
    }
    static int control(sqlite3_file* f, int op, void* arg) { return below(f)->pMethods->xFileControl(below(f), op, arg); }
    static int sectorSize(sqlite3_file* f) { return below(f)->pMethods->xSectorSize(below(f)); }
    static int deviceCharacteristics(sqlite3_file* f) { return below(f)->pMethods->xDeviceCharacteristics(below(f)); }
    static int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** p) {
        return below(f)->pMethods->xShmMap(below(f), page, size, extend, p);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        return below(f)->pMethods->xShmLock(below(f), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* f) { below(f)->pMethods->xShmBarrier(below(f)); }
    static int shmUnmap(sqlite3_file* f, int deleteFlag) { return below(f)->pMethods->xShmUnmap(below(f), deleteFlag); }
    static int fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** p) {
        return below(f)->pMethods->xFetch(below(f), offset, amount, p);
    }
    static int unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
        return below(f)->pMethods->xUnfetch(below(f), offset, p);
    }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        f->pMethods = nullptr;
        sqlite3_file* inner = below(f);
        const int rc = s_below->xOpen(s_below, name, inner, flags, outFlags);
        if (inner->pMethods)
            f->pMethods = &s_methods[qBound(1, inner->pMethods->iVersion, 3)];
        return rc;
    }
    static int remove(sqlite3_vfs*, const char* name, int syncDir) { return s_below->xDelete(s_below, name, syncDir); }
    static int access(sqlite3_vfs*, const char* name, int flags, int* out) {
        return s_below->xAccess(s_below, name, flags, out);
    }
    static int fullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
        return s_below->xFullPathname(s_below, name, size, out);
    }

private:
    // The layer's file, with the file of the layer below right behind it in the same block.
    struct File {
        sqlite3_file base;
    };
    static inline sqlite3_vfs* s_below = nullptr;
    static inline sqlite3_vfs s_vfs;
    static inline sqlite3_io_methods s_methods[4]; // by the version of the methods of the file below (1 to 3)
};

template <class Layer> bool FileLayer<Layer>::install(const char* name) {
    if (s_below)
        return true;
    s_below = sqlite3_vfs_find(nullptr);
    if (!s_below)
        return false;
    for (int version = 1; version <= 3; ++version)
        s_methods[version] = sqlite3_io_methods{version,
                                                Layer::close,
                                                Layer::read,
                                                Layer::write,
                                                Layer::truncate,
                                                Layer::sync,
                                                Layer::size,
                                                Layer::lock,
                                                Layer::unlock,
                                                Layer::checkReservedLock,
                                                Layer::control,
                                                Layer::sectorSize,
                                                Layer::deviceCharacteristics,
                                                Layer::shmMap,
                                                Layer::shmLock,
                                                Layer::shmBarrier,
                                                Layer::shmUnmap,
                                                Layer::fetch,
                                                Layer::unfetch};
    s_vfs = *s_below;
    s_vfs.szOsFile = int(sizeof(File)) + s_below->szOsFile;
    s_vfs.zName = name;
    s_vfs.pNext = nullptr;
    s_vfs.xOpen = Layer::open;
    s_vfs.xDelete = Layer::remove;
    s_vfs.xAccess = Layer::access;
    s_vfs.xFullPathname = Layer::fullPathname;
    return sqlite3_vfs_register(&s_vfs, 1) == SQLITE_OK;
}

} // namespace db
