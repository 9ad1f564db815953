/*
 * Loads the PostgreSQL client library once and resolves each function named in PULMO_PQ_FUNCTIONS
 * into one shared table; if the load fails, every call to pq() throws again, with the failure text
 * kept from the single load.
 */
#include "platform/db/pqlib.h"

#include "platform/compat/dynamiclibrary.h"
#include "platform/db/dberror.h"

namespace db {

namespace {

struct Loaded {
    PqLibrary table;
    QString failure; // empty when every function was found
};

Loaded load() {
    compat::DynamicLibrary library(PULMO_LIBPQ_SONAME);
    Loaded loaded;
#define PULMO_PQ_RESOLVE(name) library.resolve(loaded.table.name, #name);
    PULMO_PQ_FUNCTIONS(PULMO_PQ_RESOLVE)
#undef PULMO_PQ_RESOLVE
    loaded.failure = library.failure();
    return loaded;
}

} // namespace

const PqLibrary& pq() {
    // A function-local static, so the load runs once, on the first call, and is never retried: a
    // failure stays recorded for the life of the process.
    static const Loaded loaded = load();
    if (!loaded.failure.isEmpty())
        throw DbError(QStringLiteral("The PostgreSQL client library could not be loaded: ") + loaded.failure);
    return loaded.table;
}

const char* pqLibraryName() {
    return PULMO_LIBPQ_SONAME;
}

} // namespace db
