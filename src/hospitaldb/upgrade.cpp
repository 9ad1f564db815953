// An older hospital brought up to this program's schema in steps of their own, with the record that tells
// another program how far the upgrade is (upgrade.h).

#include "hospitaldb/upgrade.h"

#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/paidlinequeries.h"
#include "hospitaldb/procsupport.h"
#include "hospitaldb/registration.h"
#include "platform/db/dialect.h"
#include "platform/forms/status.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>
#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace hospitaldb::detail {

namespace {

// Before this version the section's request of a paid receipt issued its medicines and supplies; since, the
// cashier's side issues them when the receipt is paid.
constexpr int kCashierIssuesPaidStock = 24;
// Before this version a paid line waited while its receipt's requests of its item were fewer than its
// receipt's paid lines of the item up to it; since, each request of a paid receipt names the line it took.
constexpr int kRequestsNamePaidLines = 27;
// Before this version a paid line named by a request was taken for good, the request revoked or not (the
// index of the paid lines' requests was unique over them all); since, a request revoked lets its line go,
// still naming it, and one request that stands holds a line.
constexpr int kRevokedRequestsLetGo = 29;
const QString kPaidLineIndex = QStringLiteral("ixPulmoMaster_PaidLine");
// Before this version a receipt column holding blanks was a receipt given, to the statements and to the
// indexes of the paid lines made over their condition; since, it is none (another system's column holds
// blanks for "no receipt"), and those indexes are made again over the new condition.
constexpr int kBlankReceiptIsNone = 30;
const QStringList kPaidLinesIndexes = {QStringLiteral("ixCashAssessment_PaidName"),
                                       QStringLiteral("ixCashAssessment_PaidPatient")};
// Before this version the index of each walk-in's paid lines was ordered by the number as stored; since, by
// the number as the cashier's columns hold it (blanks at the end, case aside), so that one walk-in's lines
// stored 'w1003 ' and 'W1003' are read together, and it is made again.
constexpr int kPaidLinesByNumberAsHeld = 31;
const QString kPaidPatientIndex = QStringLiteral("ixCashAssessment_PaidPatient");
// Before this version the index of the paid lines by name was ordered by department before walk-in, so that the
// search by a family name read and sorted every paid line of the name; since, by walk-in, and it is made again.
constexpr int kPaidNameByWalkIn = 32;
const QString kPaidNameIndex = QStringLiteral("ixCashAssessment_PaidName");
// Before this version the indexes of the paid lines by receipt and by walk-in were made over the numbers with
// the blanks at their end removed; since, with blanks and tabs at either end removed (another system leads
// some lines' numbers with a blank or a tab), as every statement reads them, and they are made again.
constexpr int kNumbersTrimmedAtBothEnds = 34;
const QStringList kNumberIndexes = {QStringLiteral("ixCashAssessment_Receipt"), kPaidPatientIndex,
                                    QStringLiteral("ixCashAssessment_PaidPayer")};
// The index of the paid lines by name holds the revoked mark since, which the statements read as held.
const QString kRemake = QStringLiteral("remake:");

// The server's lock of the upgrade's turn (the upgrading program's session holds it); the schema's own is
// kSchemaLock.
constexpr int kUpgradeTurnLock = 2462;

bool onServer(const db::Connection& c) {
    return c.dialect().engine() != db::Engine::Sqlite;
}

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

// A column added to a table that has rows: its definition without the key it has in a new table.
QString addedColumn(const Column& column) {
    static const QRegularExpression key(QStringLiteral("\\bPRIMARY KEY( AUTOINCREMENT)?\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return QString(column.definition).remove(key);
}

// ---- The record of the upgrade ----------------------------------------------------------------------

QString recordTable(const db::Connection& c) {
    return onServer(c) ? QStringLiteral("public.pulmo_upgrade") : QStringLiteral("pulmo_upgrade");
}

struct RecordedStep {
    int number = 0;
    QString work;  // what runStep() does: "tables", "index:<name>", "others", "server", "receipts", "paid lines",
                   // "version"
    QString words; // the step as the user reads it
    bool done = false;
    // A step of many parts (the receipts, the paid lines), done a few hundred in a transaction: how many are done, and the
    // last one done.
    int partsDone = 0;
    QString resumeAt;

    QString said() const {
        return partsDone > 0 ? QStringLiteral("%1, %2 done so far").arg(words).arg(partsDone) : words;
    }
};

struct Record {
    QList<RecordedStep> steps;
    int from = 0;
    int to = 0;
    QString upgrader;
    QString began;

    const RecordedStep* next() const {
        for (const RecordedStep& s : steps) {
            if (!s.done)
                return &s;
        }
        return nullptr;
    }
};

Record readRecord(db::Connection& c) {
    Record record;
    const db::Recordset rs = c.open(QStringLiteral("SELECT stepno, work, words, done, fromversion, toversion, upgrader, "
                                                   "began, partsdone, resumeat FROM %1 ORDER BY stepno")
                                        .arg(recordTable(c)));
    for (const QVariantList& r : rs.rows()) {
        record.steps.append(
            {r[0].toInt(), r[1].toString(), r[2].toString(), r[3].toInt() != 0, r[8].toInt(), r[9].toString()});
        record.from = r[4].toInt();
        record.to = r[5].toInt();
        record.upgrader = r[6].toString();
        record.began = r[7].toString();
    }
    return record;
}

// What a program that opens the hospital meanwhile is told.
QString underWayMessage(db::Connection& c) {
    const QString file = c.file();
    const QString after = QStringLiteral(" It cannot be used until the upgrade has finished: try again in a few "
                                         "minutes.");
    Record record;
    if (upgradeRecorded(c))
        record = readRecord(c);
    const RecordedStep* next = record.next();
    if (!next)
        return QStringLiteral("The hospital database %1 is being upgraded by another program, which is about to "
                              "begin.")
                   .arg(file) +
               after;
    return QStringLiteral("The hospital database %1 is being upgraded from schema version %2 to %3 by %4, since "
                          "%5: step %6 of %7, %8.")
               .arg(file)
               .arg(record.from)
               .arg(record.to)
               .arg(record.upgrader, record.began)
               .arg(next->number)
               .arg(record.steps.size())
               .arg(next->said()) +
           after;
}

// ---- The steps an upgrade takes ------------------------------------------------------------------------

struct Planned {
    QString work;
    QString words;
};

// An index's step in words, its table by its own name ("tbPulmoMaster" of CLINICAL_AREA..tbPulmoMaster, of
// BILLING__tbCashAssessment, of patient_data.tbmaster).
QString indexWords(const QString& index, const QString& table) {
    return QStringLiteral("making the index %1 of %2").arg(index, table.section(QStringLiteral("__"), -1).section(u'.', -1));
}

// The embedded engine's schema objects as the script makes them (backend names, the reference's own SQL).
struct SchemaObject {
    QString type;
    QString name;
    QString table;
    QString sql;
};

QList<SchemaObject> objectsOf(db::Connection& reference) {
    QList<SchemaObject> out;
    const db::Recordset rs = reference.open(
        QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE "
                       "'sqlite_%' ORDER BY CASE type WHEN 'table' THEN 0 WHEN 'index' THEN 1 ELSE 2 END, name"));
    for (const QVariantList& r : rs.rows())
        out.append({r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString()});
    return out;
}

// The names (upper case, "type:name") of a file's schema objects.
QSet<QString> objectNamesOf(db::Connection& c) {
    QSet<QString> out;
    const db::Recordset rs = c.open(QStringLiteral("SELECT type, name FROM sqlite_master"));
    for (const QVariantList& r : rs.rows())
        out.insert((r[0].toString() + u':' + r[1].toString()).toUpper());
    return out;
}

// The statements that give the file the tables and columns it lacks.
QStringList missingTablesAndColumns(db::Connection& target, const QList<SchemaObject>& objects) {
    const QSet<QString> have = objectNamesOf(target);
    QStringList statements;
    for (const SchemaObject& o : objects) {
        if (o.type != u"table")
            continue;
        if (!have.contains((QStringLiteral("table:") + o.name).toUpper())) {
            statements << o.sql;
            continue;
        }
        QSet<QString> haveColumns;
        const db::Recordset columns = target.open(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {o.name});
        for (const QVariantList& c : columns.rows())
            haveColumns.insert(c[0].toString().toUpper());
        for (const Column& c : columnsOf(o.sql)) {
            if (!haveColumns.contains(c.name.toUpper()))
                statements << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(o.name, addedColumn(c));
        }
    }
    return statements;
}

QList<Planned> embeddedSchemaSteps(db::Connection& target, db::Connection& reference) {
    const QList<SchemaObject> objects = objectsOf(reference);
    const QSet<QString> have = objectNamesOf(target);
    QList<Planned> steps;
    if (!missingTablesAndColumns(target, objects).isEmpty())
        steps.append({QStringLiteral("tables"), QStringLiteral("making the new tables and columns")});
    bool others = false;
    for (const SchemaObject& o : objects) {
        if (o.type == u"index" && !have.contains((QStringLiteral("index:") + o.name).toUpper()))
            steps.append({QStringLiteral("index:") + o.name, indexWords(o.name, o.table)});
        else if (o.type != u"table" && o.type != u"index")
            others = true; // views are made again at every upgrade, triggers where missing
    }
    if (others)
        steps.append({QStringLiteral("others"), QStringLiteral("making the views and triggers")});
    return steps;
}

// The statements of a script, each from its CREATE on (the comments before it left out).
QStringList createStatements(const QString& script, const QRegularExpression& create) {
    QStringList out;
    for (const QString& chunk : script.split(u';')) {
        const auto m = create.match(chunk);
        if (m.hasMatch())
            out << chunk.mid(m.capturedStart()).trimmed();
    }
    return out;
}

const QRegularExpression& createTable() {
    static const QRegularExpression re(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS\s+(\S+)\s*\()"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& createIndex() {
    static const QRegularExpression re(QStringLiteral(R"(CREATE\s+(?:UNIQUE\s+)?INDEX\s+IF\s+NOT\s+EXISTS\s+(\S+)\s+ON\s+(\S+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The server's own indexes (in its own SQL, its names as the server keeps them).
QString serverIndexes() {
    QFile file(QStringLiteral(":/hospitaldb/postgresql/indexes.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("Cannot read the server's indexes"));
    return QString::fromUtf8(file.readAll());
}

// An index of the script or of the server's own: its statement, and whether it is in the server's SQL.
struct ServerIndex {
    QString name;  // lower case, as the server keeps it
    QString table; // the engine's name, lower case
    QString shownTable; // as the statement names it
    QString sql;
    bool ownSql = false;
};

QList<ServerIndex> serverIndexList(const db::Connection& c, const QString& script) {
    QList<ServerIndex> out;
    for (const QString& s : createStatements(script, createIndex())) {
        const auto m = createIndex().match(s);
        out.append({m.captured(1).toLower(), c.dialect().backendName(m.captured(2)).toLower(), m.captured(2), s, false});
    }
    for (const QString& s : createStatements(serverIndexes(), createIndex())) {
        const auto m = createIndex().match(s);
        out.append({m.captured(1).toLower(), m.captured(2).toLower(), m.captured(2), s, true});
    }
    return out;
}

QList<Planned> serverSchemaSteps(db::Connection& c, const QString& script) {
    QStringList schemas;
    for (const QString& name : db::dialect::hospitalDatabases())
        schemas << u'\'' + name.toLower() + u'\'';
    QSet<QString> columns; // "schema.table.column", lower case
    const db::Recordset haveColumns = c.open(
        QStringLiteral("SELECT table_schema, table_name, column_name FROM information_schema.columns WHERE "
                       "table_schema IN (%1)")
            .arg(schemas.join(QStringLiteral(", "))));
    for (const QVariantList& r : haveColumns.rows())
        columns.insert((r[0].toString() + u'.' + r[1].toString() + u'.' + r[2].toString()).toLower());
    QSet<QString> indexes; // "schema.index"
    const db::Recordset haveIndexes = c.open(
        QStringLiteral("SELECT schemaname, indexname FROM pg_indexes WHERE schemaname IN (%1)")
            .arg(schemas.join(QStringLiteral(", "))));
    for (const QVariantList& r : haveIndexes.rows())
        indexes.insert((r[0].toString() + u'.' + r[1].toString()).toLower());

    QList<Planned> steps;
    bool lacking = false;
    for (const QString& create : createStatements(script, createTable())) {
        const QString table = c.dialect().backendName(createTable().match(create).captured(1)).toLower();
        for (const Column& column : columnsOf(create))
            lacking = lacking || !columns.contains(table + u'.' + column.name.toLower());
    }
    if (lacking)
        steps.append({QStringLiteral("tables"), QStringLiteral("making the new tables and columns")});
    for (const ServerIndex& index : serverIndexList(c, script)) {
        if (!indexes.contains(index.table.section(u'.', 0, 0) + u'.' + index.name))
            steps.append({QStringLiteral("index:") + index.name, indexWords(index.name, index.shownTable)});
    }
    // Renewed at every upgrade: what the program's statements expect of the server's functions.
    steps.append({QStringLiteral("server"), QStringLiteral("renewing the server's functions and statistics")});
    return steps;
}

// A receipt paid before the cashier's side issued its medicines and supplies: what its request posted under
// it (an issue, and a return for a line revoked) stands as the cashier's; a paid line no request issued yet
// is issued now, once. The receipts are read through the receipt index, a range of it ("OR…"), a few
// hundred in a transaction, so that a large hospital is held for a moment at a time; a part done again
// (after a crash) issues nothing twice, as what the card holds under a receipt counts. True once the last
// receipt is done.
using paidlinequeries::kReceiptsAPart;

bool issueReceiptsPaidBefore(db::Connection& c, RecordedStep& step) {
    const auto [first, past] = prefixRange(QStringLiteral("OR"));
    // One lower bound, where the part begins: given the range's start besides, the embedded engine sought
    // the start and walked every receipt the parts before had done.
    const bool resumed = !step.resumeAt.isEmpty();
    const db::Recordset receipts = c.open(paidlinequeries::receiptsPaidWithStock(kReceiptsAPart, resumed),
                                          {resumed ? step.resumeAt : first, past});
    for (const QVariantList& row : receipts.rows()) {
        cashierPaid(c, row[0].toString());
        step.resumeAt = row[0].toString();
        ++step.partsDone;
    }
    return receipts.rows().size() < kReceiptsAPart;
}

// The requests of the receipts paid before requests named their paid lines: each is given the line the rule
// of that time gave it, once. The receipts are read through the requests' slip index, the range of
// receipts ("OR…"), a few hundred in a transaction, as the step above; a part done again names nothing
// twice, as only the requests and the paid lines that no request names yet take part. True once the last
// receipt is done.
bool namePaidLinesOfReceipts(db::Connection& c, RecordedStep& step) {
    const auto [first, past] = prefixRange(QStringLiteral("OR"));
    const bool resumed = !step.resumeAt.isEmpty();
    const db::Recordset receipts =
        c.open(paidlinequeries::receiptsRequested(kReceiptsAPart, resumed), {resumed ? step.resumeAt : first, past});
    for (const QVariantList& row : receipts.rows()) {
        namePaidLines(c, row[0].toString());
        step.resumeAt = row[0].toString();
        ++step.partsDone;
    }
    return receipts.rows().size() < kReceiptsAPart;
}

} // namespace

bool upgradeRecorded(db::Connection& c) {
    if (onServer(c))
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_tables WHERE schemaname = 'public' AND "
                                       "tablename = 'pulmo_upgrade'"))
                   .toInt() > 0;
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'pulmo_upgrade'"))
               .toInt() > 0;
}

Upgrade::Upgrade(db::Connection& c) : m_c(c), m_server(onServer(c)) {}

Upgrade::~Upgrade() {
    letGo();
}

bool Upgrade::takeTurn() {
    if (m_held)
        return true;
    if (m_server) {
        m_held = m_c.scalar(QStringLiteral("SELECT CASE WHEN pg_try_advisory_lock(%1) THEN 1 ELSE 0 END")
                                .arg(kUpgradeTurnLock))
                     .toInt() == 1;
        return m_held;
    }
    // A lock the system lets go of when the program ends, however it ends. The file stays, empty: made anew
    // for each upgrade, two programs could each lock a file of their own.
    const QByteArray path = (QFileInfo(m_c.file()).absoluteFilePath() + QStringLiteral("-upgrade")).toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        throw db::DbError(QStringLiteral("The hospital database %1 cannot be upgraded: %2 cannot be made beside it. "
                                         "Give the user who runs pulmo write permission on its folder.")
                              .arg(m_c.file(), QString::fromLocal8Bit(path)));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_turnFile = fd;
    m_held = true;
    return true;
}

void Upgrade::letGo() {
    if (!m_held)
        return;
    m_held = false;
    if (m_turnFile >= 0) {
        ::flock(m_turnFile, LOCK_UN);
        ::close(m_turnFile);
        m_turnFile = -1;
        return;
    }
    try {
        m_c.execute(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kUpgradeTurnLock));
    } catch (const db::DbError&) {
        // A session that is gone has let go of its locks already.
    }
}

void Upgrade::begin(int from) {
    if (!takeTurn())
        throw UpgradeUnderWay(underWayMessage(m_c));
    const QString script = schemaScript();
    QList<Planned> steps;
    if (m_server) {
        steps = serverSchemaSteps(m_c, script);
    } else {
        m_reference = db::Connection::openSqlite(QStringLiteral(":memory:"));
        m_reference->executeScript(script);
        steps = embeddedSchemaSteps(m_c, *m_reference);
    }
    if (from < kCashierIssuesPaidStock)
        steps.append({QStringLiteral("receipts"),
                      QStringLiteral("issuing on the cashier's side the medicines and supplies of the receipts paid "
                                     "before")});
    if (from < kRequestsNamePaidLines)
        steps.append({QStringLiteral("paid lines"),
                      QStringLiteral("naming the paid line each request of a receipt paid before took")});
    if (from < kRevokedRequestsLetGo)
        steps.append({QStringLiteral("let go"),
                      QStringLiteral("letting the paid lines of revoked requests be requested again")});
    // An index made again as the schema has it now, unless the hospital lacks it (its own step makes it).
    const auto remake = [&](const QString& index, const QString& why) {
        const QString name = m_server ? index.toLower() : index;
        const bool made = std::any_of(steps.cbegin(), steps.cend(), [&](const Planned& s) {
            return s.work == QStringLiteral("index:") + name || s.work == kRemake + name;
        });
        if (!made)
            steps.append({kRemake + name, indexWords(index, QStringLiteral("tbCashAssessment")) + why});
    };
    if (from < kBlankReceiptIsNone) {
        for (const QString& index : kPaidLinesIndexes)
            remake(index, QStringLiteral(" again, a receipt of blanks being none"));
    } else {
        if (from < kPaidLinesByNumberAsHeld)
            remake(kPaidPatientIndex,
                   QStringLiteral(" again, by the walk-in's number as the cashier's columns hold it"));
        if (from < kPaidNameByWalkIn)
            remake(kPaidNameIndex, QStringLiteral(" again, each name's walk-ins in order"));
    }
    if (from < kNumbersTrimmedAtBothEnds) {
        for (const QString& index : kNumberIndexes)
            remake(index, QStringLiteral(" again, by the numbers with blanks and tabs at either end aside"));
        remake(kPaidNameIndex, QStringLiteral(" again, with the revoked mark"));
    }
    if (steps.isEmpty())
        steps.append({QStringLiteral("version"), QStringLiteral("writing the schema version")});
    m_c.executeScript(QStringLiteral("CREATE TABLE %1 (stepno INTEGER PRIMARY KEY, work TEXT NOT NULL, words TEXT NOT "
                                     "NULL, done INTEGER NOT NULL, fromversion INTEGER NOT NULL, toversion INTEGER NOT "
                                     "NULL, upgrader TEXT, began TEXT, partsdone INTEGER NOT NULL DEFAULT 0, resumeat TEXT "
                                     "NOT NULL DEFAULT '')")
                          .arg(recordTable(m_c)),
                      db::Connection::Translation::None);
    const QString upgrader = QStringLiteral("%1 on %2 (process %3)")
                                 .arg(QCoreApplication::applicationName().isEmpty()
                                          ? QStringLiteral("pulmo")
                                          : QCoreApplication::applicationName(),
                                      QSysInfo::machineHostName())
                                 .arg(QCoreApplication::applicationPid());
    const QString began = serverNow().left(16);
    for (qsizetype i = 0; i < steps.size(); ++i)
        m_c.execute(QStringLiteral("INSERT INTO %1 (stepno, work, words, done, fromversion, toversion, upgrader, began) "
                                   "VALUES (?, ?, ?, 0, ?, ?, ?, ?)")
                        .arg(recordTable(m_c)),
                    {int(i + 1), steps[i].work, steps[i].words, from, schemaVersion(), upgrader, began});
}

void Upgrade::run() {
    if (!takeTurn())
        throw UpgradeUnderWay(underWayMessage(m_c));
    for (;;) {
        db::Transaction tx(m_c);
        if (m_server)
            m_c.execute(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kSchemaLock));
        if (!upgradeRecorded(m_c))
            return; // finished by the program whose turn this one took over
        const Record record = readRecord(m_c);
        const RecordedStep* next = record.next();
        if (!next)
            return;
        RecordedStep step = *next;
        // In the words another program opening the hospital meanwhile is told.
        forms::showStatus(QStringLiteral("The hospital database %1 is being upgraded from schema version %2 to %3: "
                                         "step %4 of %5, %6…")
                              .arg(m_c.file())
                              .arg(record.from)
                              .arg(record.to)
                              .arg(step.number)
                              .arg(record.steps.size())
                              .arg(step.said()));
        bool finished = true;
        if (step.work == u"receipts")
            finished = issueReceiptsPaidBefore(m_c, step);
        else if (step.work == u"paid lines")
            finished = namePaidLinesOfReceipts(m_c, step);
        else if (step.work == u"let go")
            remakeIndex(m_server ? kPaidLineIndex.toLower() : kPaidLineIndex);
        else if (step.work.startsWith(kRemake))
            remakeIndex(step.work.mid(kRemake.size()));
        else
            runStep(step.work);
        const bool last = finished && step.number == record.steps.last().number;
        if (last)
            m_c.executeScript(QStringLiteral("DROP TABLE %1").arg(recordTable(m_c)), db::Connection::Translation::None);
        else
            m_c.execute(QStringLiteral("UPDATE %1 SET done = ?, partsdone = ?, resumeat = ? WHERE stepno = ?")
                            .arg(recordTable(m_c)),
                        {finished ? 1 : 0, step.partsDone, step.resumeAt, step.number});
        tx.commit();
        if (last)
            break;
    }
    forms::showStatus(QStringLiteral("The hospital database has been upgraded to schema version %1.")
                          .arg(schemaVersion()),
                      5000);
}

// An index of the schema made again as the schema has it now (its name as the engine keeps it): the paid
// lines' index of the requests, no longer unique (the index of the lines held by requests that stand, made
// by the schema's steps before, keeps each line held once); the paid lines' indexes of the cashier's
// assessments, over a receipt given as a number.
void Upgrade::remakeIndex(const QString& name) {
    if (m_server) {
        for (const ServerIndex& index : serverIndexList(m_c, schemaScript())) {
            if (index.name == name)
                m_c.executeScript(
                    QStringLiteral("DROP INDEX IF EXISTS %1.%2").arg(index.table.section(u'.', 0, 0), name),
                    db::Connection::Translation::None);
        }
    } else {
        m_c.executeScript(QStringLiteral("DROP INDEX IF EXISTS %1").arg(name), db::Connection::Translation::None);
    }
    runStep(QStringLiteral("index:") + name);
}

void Upgrade::runStep(const QString& work) {
    const QString script = schemaScript();
    if (!m_server && !m_reference) {
        m_reference = db::Connection::openSqlite(QStringLiteral(":memory:"));
        m_reference->executeScript(script);
    }
    if (work == u"tables") {
        if (m_server) {
            for (const QString& create : createStatements(script, createTable())) {
                m_c.executeScript(create);
                const QString table = createTable().match(create).captured(1);
                for (const Column& column : columnsOf(create))
                    m_c.executeScript(
                        QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS %2").arg(table, addedColumn(column)));
            }
            return;
        }
        for (const QString& statement : missingTablesAndColumns(m_c, objectsOf(*m_reference)))
            m_c.executeScript(statement);
        return;
    }
    if (work.startsWith(QStringLiteral("index:"))) {
        const QString name = work.mid(6);
        if (m_server) {
            for (const ServerIndex& index : serverIndexList(m_c, script)) {
                if (index.name == name)
                    m_c.executeScript(index.sql, index.ownSql ? db::Connection::Translation::None
                                                              : db::Connection::Translation::Schema);
            }
            return;
        }
        const QSet<QString> have = objectNamesOf(m_c);
        for (const SchemaObject& o : objectsOf(*m_reference)) {
            if (o.type == u"index" && o.name == name && !have.contains((QStringLiteral("index:") + name).toUpper()))
                m_c.executeScript(o.sql);
        }
        return;
    }
    if (work == u"others") {
        const QSet<QString> have = objectNamesOf(m_c);
        for (const SchemaObject& o : objectsOf(*m_reference)) {
            if (o.type == u"view") {
                m_c.executeScript(QStringLiteral("DROP VIEW IF EXISTS %1").arg(o.name));
                m_c.executeScript(o.sql);
            } else if (o.type != u"table" && o.type != u"index" && !have.contains((o.type + u':' + o.name).toUpper())) {
                m_c.executeScript(o.sql);
            }
        }
        return;
    }
    if (work == u"server") {
        m_c.executeScript(script); // what the steps before did not make (every statement makes only what is missing)
        installServerFunctions(m_c);
        return;
    }
    // "version": only the record's end (and "receipts" and "paid lines" are run by run(), a part at a time).
}

void installServerFunctions(db::Connection& c) {
    if (!onServer(c))
        return;
    for (const QString& name : {QStringLiteral("functions"), QStringLiteral("statistics"), QStringLiteral("indexes")}) {
        QFile file(QStringLiteral(":/hospitaldb/postgresql/%1.sql").arg(name));
        if (!file.open(QIODevice::ReadOnly))
            throw db::DbError(QStringLiteral("Cannot read the server's %1").arg(name));
        c.executeScript(QString::fromUtf8(file.readAll()), db::Connection::Translation::None);
    }
}

} // namespace hospitaldb::detail
