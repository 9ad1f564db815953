#include "hospitaldb/hospitaldb.h"

#include "hospitaldb/demodata.h"
#include "hospitaldb/registration.h"
#include "platform/db/dberror.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <mutex>

// Resources of a static library are initialised by hand, outside any namespace.
static void initSchemaResources() {
    Q_INIT_RESOURCE(schema);
}

namespace hospitaldb {

namespace {

// Raise with every change of the schema files.
constexpr int kSchemaVersion = 3;
// Marks a database that this program created as the demo database, so an older one is rebuilt.
constexpr int kDemoApplicationId = 0x50554C4D;

struct Column {
    QString name;
    QString definition;
};

// The column definitions of a CREATE TABLE statement, one column per line as the schema files keep them.
QList<Column> columnsOf(const QString& createSql) {
    QList<Column> out;
    const int open = int(createSql.indexOf(u'('));
    const int close = int(createSql.lastIndexOf(u')'));
    if (open < 0 || close < open)
        return out;
    for (QString line : createSql.mid(open + 1, close - open - 1).split(u'\n')) {
        line = line.trimmed();
        if (line.endsWith(u','))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QStringLiteral("PRIMARY KEY"), Qt::CaseInsensitive) ||
            line.startsWith(QStringLiteral("UNIQUE"), Qt::CaseInsensitive) || line.startsWith(QStringLiteral("--")))
            continue;
        const int space = int(line.indexOf(u' '));
        out.append({space < 0 ? line : line.left(space), line});
    }
    return out;
}

} // namespace

int schemaVersion() {
    return kSchemaVersion;
}

void ensureRegistered() {
    static std::once_flag once;
    std::call_once(once, [] {
        initSchemaResources();
        detail::registerServerFunctions();
        detail::registerSessionProcedures();
        detail::registerPatientProcedures();
        detail::registerChargingProcedures();
        detail::registerLookupProcedures();
        detail::registerNurseProcedures();
        detail::registerCashProcedures();
        detail::registerResultProcedures();
    });
}

QString schemaScript() {
    ensureRegistered();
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

void applySchema(db::Connection& target) {
    const QString script = schemaScript();
    const int current = target.scalar(QStringLiteral("PRAGMA user_version")).toInt();
    const bool empty =
        target.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")).toInt() == 0;
    if (current == kSchemaVersion && !empty)
        return;
    if (empty) {
        db::Transaction tx(target);
        target.executeScript(script);
        target.executeScript(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
        tx.commit();
        return;
    }

    // Upgrade: build the schema in memory and bring the target up to it, adding what is missing and
    // never dropping a table or a column of the hospital's.
    auto reference = db::Connection::openSqlite(QStringLiteral(":memory:"));
    reference->executeScript(script);
    const db::Recordset objects = reference->open(
        QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                       "AND name NOT LIKE 'sqlite_%' ORDER BY CASE type WHEN 'table' THEN 0 WHEN 'index' THEN 1 "
                       "ELSE 2 END, name"));
    db::Transaction tx(target);
    for (const QVariantList& row : objects.rows()) {
        const QString type = row[0].toString();
        const QString name = row[1].toString();
        const QString sql = row[3].toString();
        const bool exists = target
                                .scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = ? AND "
                                                       "name = ? COLLATE NOCASE"),
                                        {type, name})
                                .toInt() > 0;
        if (type == u"table") {
            if (!exists) {
                target.executeScript(sql);
                continue;
            }
            const db::Recordset have = target.open(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {name});
            QStringList haveNames;
            for (const QVariantList& c : have.rows())
                haveNames << c[0].toString().toUpper();
            for (const Column& c : columnsOf(sql)) {
                if (!haveNames.contains(c.name.toUpper())) {
                    QString definition = c.definition;
                    definition.remove(QRegularExpression(QStringLiteral("\\bPRIMARY KEY( AUTOINCREMENT)?\\b"),
                                                         QRegularExpression::CaseInsensitiveOption));
                    target.executeScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(name, definition));
                }
            }
        } else if (type == u"view") {
            target.executeScript(QStringLiteral("DROP VIEW IF EXISTS %1").arg(name));
            target.executeScript(sql);
        } else if (!exists) {
            target.executeScript(sql);
        }
    }
    target.executeScript(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    tx.commit();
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

std::shared_ptr<db::Connection> openHospital(const QString& folder) {
    ensureRegistered();
    if (!QDir().mkpath(folder))
        throw db::DbError(QStringLiteral("Cannot create the database folder %1").arg(folder));
    const QString file = databaseFile(folder);
    if (QFileInfo::exists(file)) {
        auto c = db::Connection::openSqlite(file);
        const int version = c->scalar(QStringLiteral("PRAGMA user_version")).toInt();
        const bool demo = c->scalar(QStringLiteral("PRAGMA application_id")).toInt() == kDemoApplicationId;
        if (version == kSchemaVersion)
            return c;
        if (!demo) {
            applySchema(*c);
            return c;
        }
        // An older demo database holds nothing but demo rows: build it again from the current schema.
        c->close();
        c.reset();
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(file + suffix);
    }
    auto c = createEmpty(file);
    loadDemoData(*c);
    c->executeScript(QStringLiteral("PRAGMA application_id = %1").arg(kDemoApplicationId));
    return c;
}

} // namespace hospitaldb
