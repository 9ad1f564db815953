#include "hospitaldb/hospitaldb.h"

#include "hospitaldb/demodata.h"
#include "hospitaldb/procsupport.h"
#include "hospitaldb/registration.h"
#include "hospitaldb/schemaguard.h"
#include "hospitaldb/upgrade.h"
#include "platform/db/dbcause.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/pqlib.h"
#include "platform/db/transactioncheck.h"
#include "platform/forms/ahead.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QtEndian>
#include <algorithm>
#include <mutex>
#include <sqlite3.h>
#include <sys/vfs.h>

// Resources of a static library are initialised by hand, outside any namespace.
static void initSchemaResources() {
    Q_INIT_RESOURCE(schema);
}

namespace hospitaldb {

namespace {

// Raise with every change of the schema files.
constexpr int kSchemaVersion = 34;

} // namespace

int schemaVersion() {
    return kSchemaVersion;
}

namespace {

QString readSchemaFiles() {
    QStringList files;
    QDirIterator it(QStringLiteral(":/hospitaldb/schema"), {QStringLiteral("*.sql")}, QDir::Files);
    while (it.hasNext())
        files << it.next();
    files.sort();
    QString script;
    for (const QString& f : files) {
        QFile file(f);
        if (!file.open(QIODevice::ReadOnly))
            throw db::DbError(QStringLiteral("Cannot read the schema file %1").arg(f));
        script += QString::fromUtf8(file.readAll()) + u'\n';
    }
    return script;
}

} // namespace

void ensureRegistered() {
    static std::once_flag once;
    std::call_once(once, [] {
        initSchemaResources();
        for (const db::ServerFunction& f : detail::hospitalFunctions())
            db::registerServerFunction(f);
        for (const QList<db::ProcedureRow>& table : detail::procedureTables())
            db::registerProcedures(table);
        // A server hands back unquoted names in lower case; results name them as the schema writes them.
        db::dialect::learnNames(readSchemaFiles);
    });
}

QString schemaScript() {
    ensureRegistered();
    return readSchemaFiles();
}

namespace {

// Refused without a change: a database of a newer program, and a file with tables but no schema version
// (another program's database).
class Refused : public db::DbError {
public:
    using db::DbError::DbError;
};

void refuseUnusable(const QString& file, int version, int objects) {
    if (version > kSchemaVersion)
        throw Refused(QStringLiteral("The hospital database %1 is of schema version %2, newer than the version %3 of "
                                     "this program. It was left as it is: use the newer pulmo with it, or point "
                                     "PULMO_DATABASE at another database folder.")
                          .arg(file)
                          .arg(version)
                          .arg(kSchemaVersion));
    if (version == 0 && objects > 0)
        throw Refused(QStringLiteral("The file %1 holds tables but is no pulmo hospital database (it has no schema "
                                     "version). It was left as it is: point PULMO_DATABASE at the folder of the "
                                     "hospital database, or move this file out of its folder so that pulmo makes a "
                                     "new one.")
                          .arg(file));
}

// The hospital databases as schemas of the server, and what every server of the hospital has: citext for
// text compared without case, the schema version, the server functions.
void prepareServer(db::Connection& c) {
    QStringList schemas;
    for (const QString& name : db::dialect::hospitalDatabases())
        schemas << QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1;").arg(name.toLower());
    c.executeScript(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext SCHEMA public; ") + schemas.join(u' ') +
                        QStringLiteral(" CREATE TABLE IF NOT EXISTS public.pulmo_schema (version integer NOT NULL);"),
                    db::Connection::Translation::None);
}

int storedVersion(db::Connection& c) {
    if (c.dialect().engine() == db::Engine::Sqlite)
        return c.scalar(QStringLiteral("PRAGMA user_version")).toInt();
    return c.scalar(QStringLiteral("SELECT MAX(version) FROM public.pulmo_schema")).toInt();
}

// What a server's hospital says of itself in one exchange: its schema version (0 without a version table
// yet) and whether it keeps the record of an upgrade not finished. A version once written is only ever
// raised, so the answer holds without the schema's lock.
struct ServerState {
    int version = 0;
    bool upgrading = false;
};

ServerState serverState(db::Connection& c) {
    try {
        const db::Recordset rs =
            c.open(QStringLiteral("SELECT MAX(version), (SELECT COUNT(*) FROM pg_catalog.pg_tables WHERE schemaname = "
                                  "'public' AND tablename = 'pulmo_upgrade') FROM public.pulmo_schema"));
        return {rs.value(0).toInt(), rs.value(1).toInt() > 0};
    } catch (const db::DbError& e) {
        if (e.connectionLost())
            throw;
        return {}; // a new database: its schema is made under the lock
    }
}

void writeVersion(db::Connection& c) {
    if (c.dialect().engine() == db::Engine::Sqlite) {
        c.executeScript(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
        return;
    }
    c.execute(QStringLiteral("DELETE FROM public.pulmo_schema"));
    c.execute(QStringLiteral("INSERT INTO public.pulmo_schema (version) VALUES (?)"), {kSchemaVersion});
}

// The hospital's tables, by the engine's names.
QStringList hospitalTables(db::Connection& c) {
    QStringList names;
    if (c.dialect().engine() == db::Engine::Sqlite) {
        const db::Recordset rs =
            c.open(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
        for (const QVariantList& t : rs.rows())
            names << u'"' + t[0].toString().replace(u'"', QStringLiteral("\"\"")) + u'"';
        return names;
    }
    const db::Recordset rs = c.open(QStringLiteral(
        "SELECT table_schema, table_name FROM information_schema.tables WHERE table_type = 'BASE TABLE' "
        "AND table_schema IN ('clinical_area', 'patient_data', 'build_file', 'station', 'radiology', 'billing', "
        "'inventory', 'cardio', 'reports', 'hemodialysis', 'laboratory', 'password')"));
    for (const QVariantList& t : rs.rows())
        names << t[0].toString() + u'.' + t[1].toString();
    return names;
}

int schemaObjects(db::Connection& c) {
    if (c.dialect().engine() == db::Engine::Sqlite)
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).toInt();
    // Counted in the server's own catalog, which a new session has at hand: the information schema's views
    // would first load a dozen more catalogs into it, at every log-in.
    QStringList marks;
    QVariantList schemas;
    for (const QString& name : db::dialect::hospitalDatabases()) {
        marks << QStringLiteral("?");
        schemas << name.toLower();
    }
    return c
        .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_class t JOIN pg_catalog.pg_namespace n "
                               "ON n.oid = t.relnamespace WHERE t.relkind IN ('r', 'p') AND n.nspname IN (%1)")
                    .arg(marks.join(QStringLiteral(", "))),
                schemas)
        .toInt();
}

// A database without any schema object gets the whole schema (and the demo data set when asked) in one
// transaction; an older one is upgraded in steps (upgrade.h). The state is read inside the transaction (on
// a server, under a lock of the schema's own), so two copies of the program starting on one database at
// the same moment create it, or begin its upgrade, once; a copy that meets another's upgrade says how far
// it is, and one that finds an upgrade left half-way by a program that ended goes on with it.
void prepare(db::Connection& c, NewHospital whenNew) {
    const bool server = c.dialect().engine() != db::Engine::Sqlite;
    if (server) {
        if (const ServerState state = serverState(c); state.version == kSchemaVersion && !state.upgrading) {
            // A server's hospital of this version, the state of every log-in but the first after an
            // upgrade: neither the schema's statements nor its lock are needed, only the proof that the
            // user may write. A row added proves it and touches no row another transaction may hold, so that
            // a log-in never waits for the saves under way.
            db::Transaction tx(c);
            c.execute(QStringLiteral("INSERT INTO public.pulmo_schema (version) VALUES (?)"), {kSchemaVersion});
            return; // rolled back: nothing changes
        }
        prepareServer(c);
    }
    for (;;) {
        // Read before the hospital is held, as a program upgrading it holds it step after step. An upgrade
        // left half-way is finished first, unless it is a newer program's; then the version is read again
        // (it is that upgrade's, which may be older than this program's).
        if (detail::upgradeRecorded(c)) {
            refuseUnusable(c.file(), storedVersion(c), 0);
            detail::Upgrade(c).run();
        }
        detail::Upgrade upgrade(c);
        {
            db::Transaction tx(c);
            if (server)
                c.execute(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(detail::kSchemaLock));
            const int version = storedVersion(c);
            const int objects = schemaObjects(c);
            refuseUnusable(c.file(), version, objects);
            // Written first, also for a current database: a file the user may not write fails here, at
            // log-in, and not at the first save (BEGIN IMMEDIATE alone passes on a read-only file in WAL
            // mode). An older one takes this version as its upgrade begins, so that no older program opens
            // it meanwhile.
            writeVersion(c);
            if (detail::upgradeRecorded(c))
                continue; // another program began an upgrade since the record was looked for
            if (objects > 0 && version == kSchemaVersion)
                return; // rolled back: nothing changes
            if (objects == 0) {
                // The schema is read only now: a current database, every start but the first, needs none of it.
                c.executeScript(schemaScript());
                detail::installServerFunctions(c);
                if (whenNew == NewHospital::WithDemoData)
                    loadDemoData(c);
                tx.commit();
                return;
            }
            upgrade.begin(version);
            tx.commit();
        }
        upgrade.run();
        return;
    }
}

struct FileState {
    bool exists = false; // and not empty
    int version = 0;
    int objects = 0;
};

// The schema version of a file and, where it has none, the number of its schema objects, read without
// changing a byte of it (a connection of the program would first switch the file to WAL mode). The version
// comes from the file's header: the objects are counted only where it is 0, so that a start spares
// reading the whole schema here. Throws the engine's text.
//
// Where the header is the whole truth (no log or journal beside the file holds a change not yet copied
// into it, as after every clean end of the program) its bytes are read as they are: the engine would
// otherwise open the file, make its log and shared-memory files for the one read, and remove them again.
FileState probe(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists() || info.size() == 0)
        return {};
    const auto besideIsEmpty = [&file](const char* suffix) {
        const QFileInfo beside(file + QLatin1String(suffix));
        return !beside.exists() || beside.size() == 0;
    };
    if (besideIsEmpty("-wal") && besideIsEmpty("-journal")) {
        QFile header(file);
        const QByteArray bytes = header.open(QIODevice::ReadOnly) ? header.read(100) : QByteArray();
        // The format's mark, then the schema version at byte 60 (big-endian); 0 needs the objects counted.
        if (bytes.size() == 100 && bytes.startsWith(QByteArrayView("SQLite format 3\0", 16))) {
            const int version = qFromBigEndian<qint32>(bytes.constData() + 60);
            if (version != 0)
                return {true, version, 0};
        }
    }
    sqlite3* handle = nullptr;
    const QByteArray path = file.toUtf8();
    // Read and write when the file allows it: a read-only handle would leave its -wal and -shm behind.
    int rc = sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        sqlite3_busy_timeout(handle, 15000);
    // The first column of the statement's one row.
    const auto read = [&](const char* sql, int& into) {
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            into = sqlite3_column_int(statement, 0);
            rc = SQLITE_OK;
        }
        sqlite3_finalize(statement);
    };
    FileState state;
    if (rc == SQLITE_OK)
        read("PRAGMA user_version", state.version);
    if (rc == SQLITE_OK && state.version == 0)
        read("SELECT COUNT(*) FROM sqlite_master", state.objects);
    state.exists = rc == SQLITE_OK;
    const QString error = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("out of memory");
    sqlite3_close(handle);
    if (rc != SQLITE_OK)
        throw db::DbError(error);
    return state;
}

// The engine's failure as the user reads it: the file, the engine's words and what to do.
QString explained(const QString& file, const QString& engineText) {
    const QString t = engineText.toLower();
    QString advice;
    if (t.contains(QStringLiteral("not a database")))
        advice = QStringLiteral("It is no pulmo hospital database: point PULMO_DATABASE at the folder of the hospital "
                                "database, or move this file out of its folder so that pulmo makes a new one.");
    else if (t.contains(QStringLiteral("malformed")))
        advice = QStringLiteral("The file is damaged: restore it from the hospital's last backup.");
    else if (t.contains(QStringLiteral("readonly")) || t.contains(QStringLiteral("read-only")))
        advice = QStringLiteral("Give the user who runs pulmo write permission on the file and on its folder (the "
                                "database engine keeps its -wal and -shm files beside it).");
    else if (t.contains(QStringLiteral("unable to open")))
        advice = QStringLiteral("Check that the folder exists and that the user who runs pulmo may read and write "
                                "in it.");
    else if (t.contains(QStringLiteral("locked")) || t.contains(QStringLiteral("busy")))
        advice = QStringLiteral("Another program holds it locked: try again when that program has finished.");
    else if (const db::CauseWords words = db::wordsFor(db::causeOf(engineText)); !words.what.isEmpty())
        advice = words.what + u' ' + words.advice;
    QString message = QStringLiteral("The hospital database %1 cannot be used: %2.").arg(file, engineText);
    if (!advice.isEmpty())
        message += u' ' + advice;
    return message;
}

// The network file system a folder lies on, by the type the kernel gives it; empty for a local one. The
// engine's log index is memory shared by the programs of one machine, and its locks are not kept alike by
// every network file system: two machines on one file there can each write over the other's saves.
QString networkFileSystemOf(const QString& folder) {
    struct statfs s {};
    if (::statfs(QFile::encodeName(folder).constData(), &s) != 0)
        return {};
    switch (static_cast<unsigned long>(s.f_type)) {
    case 0x6969UL: // NFS
        return QStringLiteral("NFS");
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
        return QStringLiteral("SMB/CIFS");
    case 0x564C: // NCP
        return QStringLiteral("NCP");
    case 0x6B414653UL: // AFS
    case 0x5346414FUL: // OpenAFS
        return QStringLiteral("AFS");
    case 0x73757245UL: // Coda
        return QStringLiteral("Coda");
    default:
        return {};
    }
}

bool holdsNoRow(db::Connection& c) {
    // The names come from the catalogue; a table's name is no value and cannot be bound.
    for (const QString& table : hospitalTables(c)) {
        if (!c.open(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table)).isEmpty())
            return false;
    }
    return true;
}

} // namespace

namespace detail {

void oneAtATime(db::Connection& c, const QString& work) {
    // The embedded engine's writing transaction holds the whole file already (BEGIN IMMEDIATE).
    if (c.dialect().engine() == db::Engine::Sqlite)
        return;
    c.execute(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {work});
}

} // namespace detail

void continueKeyCounters(db::Connection& c) {
    if (c.dialect().engine() == db::Engine::Sqlite)
        return;
    c.executeScript(
        QStringLiteral("DO $$ DECLARE r record; BEGIN "
                       "FOR r IN SELECT table_schema, table_name, column_name FROM information_schema.columns "
                       "WHERE is_identity = 'YES' AND table_schema <> 'public' LOOP "
                       "EXECUTE format('SELECT setval(pg_get_serial_sequence(%L, %L), "
                       "COALESCE((SELECT MAX(%I) FROM %I.%I), 0) + 1, false)', "
                       "r.table_schema || '.' || r.table_name, r.column_name, r.column_name, r.table_schema, "
                       "r.table_name); END LOOP; END $$"),
        db::Connection::Translation::None);
}

void prepareEmptyServer(db::Connection& c) {
    prepareServer(c);
    c.execute(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(detail::kSchemaLock));
    if (detail::upgradeRecorded(c))
        throw db::DbError(QStringLiteral("The server's database %1 holds an upgrade not finished: it is no empty "
                                         "database.")
                              .arg(c.file()));
    const int version = storedVersion(c);
    if (schemaObjects(c) == 0) {
        c.executeScript(schemaScript());
        detail::installServerFunctions(c);
        writeVersion(c);
        return;
    }
    if (version != kSchemaVersion)
        throw db::DbError(QStringLiteral("The server's database %1 holds a hospital schema of version %2, not the "
                                         "version %3 of this program: name an empty database.")
                              .arg(c.file())
                              .arg(version)
                              .arg(kSchemaVersion));
    if (!holdsNoRow(c))
        throw db::DbError(QStringLiteral("The server's database %1 already holds a hospital: "
                                         "name an empty database.")
                              .arg(c.file()));
}

void applySchema(db::Connection& target) {
    prepare(target, NewHospital::Empty);
}

QString defaultFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/pulmo");
}

QString configuredFolder() {
    const QString configured = qEnvironmentVariable("PULMO_DATABASE");
    return configured.isEmpty() ? defaultFolder() : configured;
}

QString databaseFile(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("hospital.db"));
}

std::shared_ptr<db::Connection> createEmpty(const QString& file) {
    ensureRegistered();
    auto c = db::Connection::openSqlite(file);
    applySchema(*c);
    return c;
}

void refuseNewerSchemaAtEverySave(const db::Connection& connection) {
    db::checkEveryTransaction(connection, [](db::Connection& c) {
        int version = 0;
        if (c.dialect().engine() == db::Engine::Sqlite) {
            version = storedVersion(c); // read under the transaction's hold of the whole file
        } else {
            // The schema's own lock, shared, held until the transaction ends: every step of an upgrade (the
            // first rewrites this row) holds it alone, so this waits for a step under way and keeps the next
            // one from beginning until this transaction is over. The number is read after the lock is given,
            // by a statement of its own, and so as the last step left it. A lock of the server's memory, not
            // a row lock: a transaction that only reads writes nothing and waits for no disk at its end. The
            // two statements go in one exchange, the server running them one after the other.
            const db::WritesSentAhead oneExchange(c);
            c.executeUnawaited(QStringLiteral("SELECT pg_advisory_xact_lock_shared(%1)").arg(detail::kSchemaLock));
            const db::Recordset rs = c.open(QStringLiteral("SELECT version FROM public.pulmo_schema"));
            for (const QVariantList& row : rs.rows())
                version = std::max(version, row[0].toInt());
            if (rs.isEmpty())
                version = storedVersion(c);
        }
        if (version > kSchemaVersion)
            refuseUnusable(c.file(), version, 0);
    });
}

std::shared_ptr<db::Connection> openHospital(const QString& folder, NewHospital whenNew) {
    ensureRegistered();
    if (db::Connection::isServerAddress(folder)) {
        auto c = db::Connection::openPostgres(folder);
        prepare(*c, whenNew);
        refuseNewerSchemaAtEverySave(*c);
        return c;
    }
    if (!QDir().mkpath(folder))
        throw db::DbError(QStringLiteral("Cannot create the database folder %1: check that the user who runs pulmo "
                                         "may write in its parent folder.")
                              .arg(folder));
    // Messages name the file as the user finds it, whatever the folder was given as.
    const QString file = QFileInfo(databaseFile(folder)).absoluteFilePath();
    if (const QString network = networkFileSystemOf(folder); !network.isEmpty())
        throw Refused(QStringLiteral("The hospital database %1 lies on a network file system (%2), where the database "
                                     "engine cannot keep the workstations' saves apart. It was left as it is: move "
                                     "its folder to a disk of the machine whose workstations use it, or keep the "
                                     "hospital on a PostgreSQL server.")
                          .arg(file, network));
    try {
        const FileState state = probe(file);
        if (state.exists)
            refuseUnusable(file, state.version, state.objects);
        auto c = db::Connection::openSqlite(file);
        prepare(*c, whenNew);
        refuseNewerSchemaAtEverySave(*c);
        return c;
    } catch (const Refused&) {
        throw;
    } catch (const detail::UpgradeUnderWay&) {
        throw;
    } catch (const db::DbError& e) {
        throw db::DbError(explained(file, e.message()), e.statement());
    }
}

bool upgradeUnderWay(const db::DbError& refusal) {
    return dynamic_cast<const detail::UpgradeUnderWay*>(&refusal) != nullptr;
}

std::shared_ptr<db::Connection> openConfiguredHospital() {
    const QString configured = qEnvironmentVariable("PULMO_DATABASE");
    if (configured.isEmpty())
        return openHospital(defaultFolder(), NewHospital::WithDemoData);
    return openHospital(configured, NewHospital::Empty);
}

void readyConfiguredHospitalAhead() {
    // A file's driver is a small library, loaded at once: loaded ahead, it only slows the dialog's own set-up.
    if (!db::Connection::isServerAddress(configuredFolder()))
        return;
    ensureRegistered();
    forms::ahead([] {
        // The client library and the libraries it brings, which the hospital's connection opens with.
        try {
            db::pq();
        } catch (const db::DbError&) {
            return; // said when the hospital is opened
        }
        // The first look-up of a name that no statement spells learns the whole schema's names.
        db::Dialect::postgres().columnName(QStringLiteral("employeeid"), QString());
    });
}

void addDemoData(db::Connection& c) {
    db::Transaction tx(c);
    if (!holdsNoRow(c))
        throw db::DbError(QStringLiteral("The hospital database %1 already holds data; the demo data set goes only "
                                         "into an empty hospital. Nothing was changed.")
                              .arg(c.file()));
    loadDemoData(c);
    tx.commit();
}

QString noUsersMessage(db::Connection& c) {
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM PASSWORD..tbPasswordMaster")).toInt() > 0)
        return QString();
    return QStringLiteral("The hospital database %1 has no users yet. To add the demo users, close pulmo and run:\n"
                          "    %2 create --demo \"%3\"")
        .arg(c.file(), toolCommand(),
             db::Connection::isServerAddress(c.file()) ? c.file() : QFileInfo(c.file()).absolutePath());
}

} // namespace hospitaldb
