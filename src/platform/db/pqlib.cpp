#include "platform/db/pqlib.h"

#include "platform/db/dberror.h"

#include <QString>
#include <dlfcn.h>

namespace db {

namespace {

struct Loaded {
    PqLibrary table;
    QString failure; // empty when every function was found
};

Loaded load() {
    Loaded loaded;
    // The plugin's own copy when it is already mapped; kept for the life of the program.
    void* handle = dlopen(PULMO_LIBPQ_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        loaded.failure = QString::fromLocal8Bit(dlerror());
        return loaded;
    }
#define PULMO_PQ_RESOLVE(name)                                                                                         \
    loaded.table.name = reinterpret_cast<decltype(loaded.table.name)>(dlsym(handle, #name));                           \
    if (!loaded.table.name && loaded.failure.isEmpty())                                                                \
        loaded.failure = QStringLiteral("%1 has no %2.").arg(QStringLiteral(PULMO_LIBPQ_SONAME), QStringLiteral(#name));
    PULMO_PQ_FUNCTIONS(PULMO_PQ_RESOLVE)
#undef PULMO_PQ_RESOLVE
    return loaded;
}

} // namespace

const PqLibrary& pq() {
    static const Loaded loaded = load();
    if (!loaded.failure.isEmpty())
        throw DbError(QStringLiteral("The PostgreSQL client library could not be loaded: ") + loaded.failure);
    return loaded.table;
}

const char* pqLibraryName() {
    return PULMO_LIBPQ_SONAME;
}

} // namespace db
