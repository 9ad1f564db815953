// The schema: it applies to an empty database and upgrades older ones without losing a row.

#include "fixture.h"

#include "hospitaldb/hospitaldb.h"
#include "platform/compat/vbdates.h"
#include "platform/db/connection.h"
#include "platform/forms/clock.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The schema of version 1 (the log-in, audit, rights, users and hospital-information tables), as the
// first databases were made.
const char* const kSchemaVersion1 = R"SQL(
CREATE TABLE IF NOT EXISTS PATIENT_DATA..tbHospitalInfo (
    Company TEXT COLLATE NOCASE,
    Address1 TEXT COLLATE NOCASE,
    Title TEXT COLLATE NOCASE,
    TinNo TEXT COLLATE NOCASE,
    MtsServerName TEXT COLLATE NOCASE,
    ClientName TEXT COLLATE NOCASE,
    IsAllowWalkInEntry INTEGER,
    ByGeneric INTEGER,
    OPDPassword TEXT
);
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbHospitalInfo (
    IsMarkup INTEGER,
    IsVelanto INTEGER,
    IsAllowValidate INTEGER,
    IsAllowBonzi INTEGER,
    IsAllowMarkup INTEGER,
    HolidayRate REAL,
    IsHolidayRate INTEGER,
    IsInterNationalRate INTEGER,
    IsAllowChargeCashBasis INTEGER,
    isAllowERRate INTEGER,
    isAllowICURate INTEGER,
    isAllowHMORate INTEGER,
    AllowZeroOnHand INTEGER,
    IsAllowAssessmentRateG INTEGER,
    AllowHMOSocializedPricing INTEGER,
    IsAllowHMOPriceToAllPatients INTEGER,
    IsCommunicationButtonEnable INTEGER,
    IsAllowPostToCash INTEGER,
    ActivatePNF INTEGER,
    isForBIR INTEGER,
    AllowHospitalASocializedPricing INTEGER,
    AllowUnrestrictedValidation INTEGER
);
CREATE TABLE IF NOT EXISTS PASSWORD..tbPasswordMaster (
    EmployeeID TEXT COLLATE NOCASE PRIMARY KEY,
    LastName TEXT COLLATE NOCASE,
    FirstName TEXT COLLATE NOCASE,
    MiddleName TEXT COLLATE NOCASE,
    Position TEXT COLLATE NOCASE,
    PasswordSalt TEXT,
    PasswordHash TEXT,
    Active INTEGER DEFAULT 1
);
CREATE TABLE IF NOT EXISTS PASSWORD..tbPasswordDepartment (
    EmployeeID TEXT COLLATE NOCASE,
    DepartmentID TEXT COLLATE NOCASE,
    PRIMARY KEY (EmployeeID, DepartmentID)
);
CREATE TABLE IF NOT EXISTS PASSWORD..tbCipherSettings (
    CipherKey TEXT,
    CipherSeed INTEGER
);
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbKLV_UserLogin (
    logsequence INTEGER,
    EmployeeID TEXT COLLATE NOCASE,
    Activity TEXT COLLATE NOCASE,
    LogInDate TEXT,
    LogOutDate TEXT,
    Remarks TEXT COLLATE NOCASE,
    Workstation TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS ixKLV_UserLogin_Sequence ON CLINICAL_AREA..tbKLV_UserLogin (logsequence);
CREATE INDEX IF NOT EXISTS ixKLV_UserLogin_Open ON CLINICAL_AREA..tbKLV_UserLogin (EmployeeID, LogOutDate);
CREATE INDEX IF NOT EXISTS ixKLV_UserLogin_Date ON CLINICAL_AREA..tbKLV_UserLogin (LogInDate);
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoUserLogs (
    LogID INTEGER PRIMARY KEY AUTOINCREMENT,
    DeptID TEXT COLLATE NOCASE,
    EmployeeID TEXT COLLATE NOCASE,
    Remarks TEXT COLLATE NOCASE,
    LogDate TEXT
);
CREATE INDEX IF NOT EXISTS ixPulmoUserLogs_Date ON CLINICAL_AREA..tbPulmoUserLogs (LogDate, DeptID, EmployeeID);
CREATE TABLE IF NOT EXISTS BUILD_FILE..tbLogUserUpdate (
    LogID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID TEXT COLLATE NOCASE,
    DepartmentID TEXT COLLATE NOCASE,
    Action TEXT COLLATE NOCASE,
    LogDate TEXT
);
CREATE INDEX IF NOT EXISTS ixLogUserUpdate_Date ON BUILD_FILE..tbLogUserUpdate (LogDate);
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoUserRights (
    EmployeeID TEXT COLLATE NOCASE,
    RightsID TEXT COLLATE NOCASE,
    PRIMARY KEY (EmployeeID, RightsID)
);
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoDumpUserRights (
    EmployeeID TEXT COLLATE NOCASE,
    RightsID TEXT COLLATE NOCASE,
    PRIMARY KEY (EmployeeID, RightsID)
);
)SQL";

// Returns the names of every table in the file, sorted, leaving out SQLite's own sqlite_ tables.
// Sorting lets two databases' lists be compared with QCOMPARE no matter in what order their tables
// were created. The names are the stored ones, so a table written as CLINICAL_AREA..tbPulmoMaster
// in SQL is expected here as tbPulmoMaster, and one of another database as PATIENT_DATA__tbMaster.
QStringList tables(db::Connection& c) {
    QStringList out;
    const db::Recordset rs = c.open(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    for (const QVariantList& r : rs.rows())
        out << r[0].toString();
    return out;
}

QStringList columns(db::Connection& c, const QString& table) {
    QStringList out;
    const db::Recordset rs = c.open(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    for (const QVariantList& r : rs.rows())
        out << r[0].toString();
    return out;
}

// Only indexes made by CREATE INDEX have non-NULL sql in sqlite_master; the ones SQLite builds for
// PRIMARY KEY and UNIQUE constraints have NULL. The list therefore holds just the schema's
// explicit indexes, sorted by name so an upgraded file and a fresh one compare directly.
QStringList indexes(db::Connection& c) {
    QStringList out;
    const db::Recordset rs =
        c.open(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"));
    for (const QVariantList& r : rs.rows())
        out << r[0].toString();
    return out;
}

} // namespace

// Each test builds its own file in a QTemporaryDir, so no test depends on another's leftovers. The
// connection is always declared after its directory, so it is destroyed first and the file is
// closed before the directory is removed.
class TestSchema : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test function, so each test below starts with the registration
    // already done.
    void initTestCase() { hospitaldb::ensureRegistered(); }

    // A fresh file must come out at the current version, hold a sample of tables from each
    // database, and stay the same when the schema is applied a second time.
    void emptyDatabaseGetsTheWholeSchema() {
        QTemporaryDir dir;
        auto c = hospitaldb::createEmpty(dir.filePath(QStringLiteral("h.db")));
        // user_version holds the schema's version. A new file must already be at schemaVersion(),
        // or its next opening would run upgrade steps on it.
        QCOMPARE(c->scalar(QStringLiteral("PRAGMA user_version")).toInt(), hospitaldb::schemaVersion());
        const QStringList have = tables(*c);
        // Clinical-area tables appear under their bare names; tables of other databases carry the
        // database name and two underscores. QVERIFY2 prints the first name it cannot find.
        for (const char* t : {"tbPulmoMaster",
                              "tbPulmoResult",
                              "tbPulmoResultEntry",
                              "tbPulmoLogBook",
                              "tbPulmoCounter",
                              "tbChargeSlipSetUp",
                              "tbPulmoChargeSlip",
                              "tbPulmoUserRights",
                              "tbKLV_UserLogin",
                              "PATIENT_DATA__tbMaster",
                              "PATIENT_DATA__tbPatient",
                              "PATIENT_DATA__tbOutPatient",
                              "PATIENT_DATA__tbCashPatient",
                              "PATIENT_DATA__tbLastWalkInNum",
                              "BUILD_FILE__tbCoKLVExam",
                              "BUILD_FILE__tbCoDoctor",
                              "STATION__tbNurseCommunicationFile",
                              "STATION__tbNurseLogBook",
                              "STATION__tbNurseDischargeNotice",
                              "BILLING__tbBillTransaction",
                              "BILLING__tbCashAssessment",
                              "INVENTORY__tbInvMaster",
                              "INVENTORY__tbinvent",
                              "INVENTORY__tbStockCard",
                              "CARDIO__tbHrtMaster",
                              "LABORATORY__tbLabMaster"})
            QVERIFY2(have.contains(QString::fromLatin1(t)), t);
        // Every hospital database of the dialect holds at least one table.
        for (const QString& database :
             {QStringLiteral("PATIENT_DATA"), QStringLiteral("BUILD_FILE"), QStringLiteral("STATION"),
              QStringLiteral("BILLING"), QStringLiteral("INVENTORY"), QStringLiteral("CARDIO"),
              QStringLiteral("LABORATORY"), QStringLiteral("PASSWORD")})
            QVERIFY2(std::any_of(have.begin(), have.end(),
                                 [&](const QString& t) { return t.startsWith(database + QStringLiteral("__")); }),
                     qPrintable(database));
        // Applying again changes nothing.
        const QStringList before = indexes(*c);
        // A second application on a current file must not add, drop or rename any explicit index;
        // its sorted list must match the one taken just before.
        hospitaldb::applySchema(*c);
        QCOMPARE(indexes(*c), before);
    }

    // Text columns compare without case; date columns (ISO text, no letters) and the stored secrets keep
    // the binary order.
    void textColumnsCompareWithoutCase() {
        // Walks every table's stored CREATE TABLE text and checks each TEXT column for COLLATE
        // NOCASE, except date and time columns and the four secret columns.
        QTemporaryDir dir;
        auto c = hospitaldb::createEmpty(dir.filePath(QStringLiteral("h.db")));
        // Matches anywhere in the column name, in any case, so LogInDate, transdate and
        // RequestDate are all exempt.
        const QRegularExpression dateLike(QStringLiteral("date|time"), QRegularExpression::CaseInsensitiveOption);
        const QStringList secrets{QStringLiteral("PasswordSalt"), QStringLiteral("PasswordHash"),
                                  QStringLiteral("OPDPassword"), QStringLiteral("CipherKey")};
        const db::Recordset rs =
            c->open(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND sql IS NOT NULL"));
        int textColumns = 0;
        for (const QVariantList& r : rs.rows()) {
            // The check relies on one column per line in the form "Name TYPE ...". For example, "
            // Title TEXT COLLATE NOCASE," trims and splits into Title, TEXT, COLLATE, NOCASE.
            // Lines such as "PRIMARY KEY (...)" or "CREATE TABLE ..." have something other than
            // TEXT as their second word and are skipped.
            for (const QString& line : r[1].toString().split(u'\n')) {
                const QString l = line.trimmed();
                const QStringList parts = l.split(u' ');
                // remove(u',') covers a TEXT column written with no collation, as in "OPDPassword
                // TEXT,", where the comma sticks to the type word.
                if (parts.size() < 2 || QString(parts[1]).remove(u',') != u"TEXT")
                    continue;
                // Counts every TEXT column, exempt ones included, for the floor below.
                ++textColumns;
                if (dateLike.match(parts[0]).hasMatch() || secrets.contains(parts[0]))
                    continue;
                // The failure message names the column as table.column, using the stored table
                // name.
                QVERIFY2(l.contains(QStringLiteral("COLLATE NOCASE")), qPrintable(r[0].toString() + u'.' + parts[0]));
            }
        }
        // Guards against the parser matching nothing. If the stored SQL were not laid out one
        // column per line, no line would reach the check and the loop would pass without testing
        // anything.
        QVERIFY(textColumns > 300);
    }

    // Builds a file by hand from the version-1 script, fills it with rows, then upgrades it and
    // checks it against a freshly made file.
    void upgradesASchemaVersion1Database() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("old.db"));
        hospitaldb::ensureRegistered();
        {
            auto c = db::Connection::openSqlite(file);
            c->executeScript(QString::fromUtf8(kSchemaVersion1));
            // Marks the file as version 1, so applySchema sees an older file rather than an empty
            // or current one.
            c->executeScript(QStringLiteral("PRAGMA user_version = 1"));
            // Two rights of one employee, stored one row per right in the version-1 layout; both
            // must still be readable after the upgrade.
            c->execute(QStringLiteral(
                "INSERT INTO CLINICAL_AREA..tbPulmoUserRights (EmployeeID, RightsID) VALUES ('0007', '6')"));
            c->execute(QStringLiteral(
                "INSERT INTO CLINICAL_AREA..tbPulmoUserRights (EmployeeID, RightsID) VALUES ('0007', '7')"));
            c->execute(QStringLiteral(
                "INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName) VALUES ('0007', 'BOND')"));
        }
        // A plain SQLite connection, not createEmpty, so the only thing that changes the old file
        // is applySchema.
        auto c = db::Connection::openSqlite(file);
        hospitaldb::applySchema(*c);
        QCOMPARE(c->scalar(QStringLiteral("PRAGMA user_version")).toInt(), hospitaldb::schemaVersion());

        // Every table and index of the current schema is there.
        QTemporaryDir fresh;
        // The reference is made in a separate temporary directory. The upgraded file must hold
        // exactly its tables and explicit indexes, with nothing extra and nothing missing.
        auto reference = hospitaldb::createEmpty(fresh.filePath(QStringLiteral("new.db")));
        QCOMPARE(tables(*c), tables(*reference));
        QCOMPARE(indexes(*c), indexes(*reference));
        // tbPulmoUserRights has only EmployeeID and RightsID in version 1, so this column can only
        // have come from the upgrade.
        QVERIFY(columns(*c, QStringLiteral("tbPulmoUserRights")).contains(QStringLiteral("EmployeeRights")));

        // The old rows stay, and the rights check still reads the one-row-per-right form.
        QCOMPARE(c->scalar(QStringLiteral("SELECT LastName FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = '0007'"))
                     .toString(),
                 QStringLiteral("BOND"));
        // The test reads the procedure's result from tbPulmoDumpUserRights afterwards. ORDER BY in
        // the subquery makes group_concat join the rights in sorted order, so the two pre-upgrade
        // rows give "6,7".
        c->call(QStringLiteral("CLINICAL_AREA..spPulmo_GetSavedUserRights"), {QStringLiteral("0007")});
        QCOMPARE(c->scalar(QStringLiteral("SELECT group_concat(RightsID, ',') FROM (SELECT RightsID FROM "
                                          "CLINICAL_AREA..tbPulmoDumpUserRights WHERE EmployeeID = '0007' ORDER BY 1)"))
                     .toString(),
                 QStringLiteral("6,7"));
        // The rights window's save replaces the user's rows with the one-row form.
        c->call(QStringLiteral("CLINICAL_AREA..spPulmo_SaveUserRights"),
                {QStringLiteral("0007"), QStringLiteral("|1|16"), QStringLiteral("1001")});
        // After the save with "|1|16", reading again must give 1 and 16 only. The 6 and 7 that
        // existed before the save must be gone, so the save replaces the user's rights rather than
        // adding to them.
        c->call(QStringLiteral("CLINICAL_AREA..spPulmo_GetSavedUserRights"), {QStringLiteral("0007")});
        QCOMPARE(c->scalar(QStringLiteral("SELECT group_concat(RightsID, ',') FROM (SELECT RightsID FROM "
                                          "CLINICAL_AREA..tbPulmoDumpUserRights WHERE EmployeeID = '0007' ORDER BY 1)"))
                     .toString(),
                 QStringLiteral("1,16"));
    }

    // A table of an older database that lacks columns gets them, with its rows and the indexes on them.
    void addsMissingColumns() {
        // Replaces tbPulmoMaster in a current file with a six-column table and one row, and marks
        // the file as version 1.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("h.db"));
        {
            auto c = hospitaldb::createEmpty(file);
            c->executeScript(QStringLiteral("DROP TABLE CLINICAL_AREA..tbPulmoMaster; "
                                            "CREATE TABLE CLINICAL_AREA..tbPulmoMaster (RequestNum INTEGER PRIMARY "
                                            "KEY, HospNum TEXT COLLATE NOCASE, "
                                            "IDNum TEXT COLLATE NOCASE, ItemID TEXT COLLATE NOCASE, transdate TEXT, "
                                            "RequestStatus TEXT COLLATE NOCASE); "
                                            "INSERT INTO CLINICAL_AREA..tbPulmoMaster VALUES (7, '100101', '250101', "
                                            "'PA001', '2026-01-02 03:04:05', 'X'); "
                                            "PRAGMA user_version = 1;"));
        }
        // Reopened with a plain connection, so the missing columns can only be added by
        // applySchema.
        auto c = db::Connection::openSqlite(file);
        hospitaldb::applySchema(*c);
        const QStringList have = columns(*c, QStringLiteral("tbPulmoMaster"));
        // None of these columns is in the cut-down table, so each one shows that the upgrade added
        // a column.
        for (const char* column :
             {"RefNum", "NurseRequestNum", "Formtype", "Stat", "Discount", "DoctorName", "reasoncancellation"})
            QVERIFY2(have.contains(QString::fromLatin1(column)), column);
        // Request 7 was inserted before the upgrade; its ItemID must survive the columns being
        // added.
        QCOMPARE(c->scalar(QStringLiteral("SELECT ItemID FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = 7"))
                     .toString(),
                 QStringLiteral("PA001"));
        // This index is on RefNum, a column the cut-down table lacked. It can exist only if the
        // upgrade adds the columns before it builds the indexes that use them.
        QVERIFY(indexes(*c).contains(QStringLiteral("ixPulmoMaster_RefNum")));
        // The procedures work on the upgraded table.
        c->call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddrequest"),
                {QStringLiteral("100101"), QStringLiteral("250101"), 8, QStringLiteral("PA001"), 1450,
                 QStringLiteral("D103"), QStringLiteral("I"), QStringLiteral("C1PA"), QStringLiteral("1001"),
                 QStringLiteral("8"), QStringLiteral("A"), 1, QStringLiteral("0"), QStringLiteral("PA"),
                 QStringLiteral("N"), QString(), 0, QStringLiteral("DR. X")});
        // Two rows means the old request 7 plus the one the procedure inserted, so the procedure
        // can write into the table as upgraded.
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster")).toInt(), 2);
    }

    // A hospital of the version before a revocation kept its reviser: the log book gets the reviser's and the
    // date's columns, empty on its old rows, which stay as they were.
    void upgradeAddsTheRevocationColumns() {
        // Removes the two revocation columns from a current file, adds log-book row 16 with status
        // R, and marks the file as version 24.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("h.db"));
        {
            auto c = hospitaldb::createEmpty(file);
            c->executeScript(QStringLiteral("ALTER TABLE STATION..tbNurseLogBook DROP COLUMN RevokedBy; "
                                            "ALTER TABLE STATION..tbNurseLogBook DROP COLUMN RevokeDate; "
                                            "INSERT INTO STATION..tbNurseLogBook (LogBookID, IdNum, RequestNum, "
                                            "RecordStatus) VALUES (16, '250101', 100101, 'R'); "
                                            "PRAGMA user_version = 24;"));
            // Confirms before the upgrade that the columns really are gone; otherwise the checks
            // below would pass without the upgrade doing anything.
            const QStringList before = columns(*c, QStringLiteral("STATION__tbNurseLogBook"));
            QVERIFY(before.contains(QStringLiteral("RecordStatus")));
            QVERIFY(!before.contains(QStringLiteral("RevokedBy")));
        }
        auto c = db::Connection::openSqlite(file);
        hospitaldb::applySchema(*c);
        QCOMPARE(c->scalar(QStringLiteral("PRAGMA user_version")).toInt(), hospitaldb::schemaVersion());
        const QStringList have = columns(*c, QStringLiteral("STATION__tbNurseLogBook"));
        QVERIFY(have.contains(QStringLiteral("RevokedBy")));
        QVERIFY(have.contains(QStringLiteral("RevokeDate")));
        // Row 16 reads back with its old values unchanged. Both added columns are NULL on it, not
        // empty text and not some default value.
        const db::Recordset row = c->open(QStringLiteral(
            "SELECT IdNum, RecordStatus, RevokedBy, RevokeDate FROM STATION..tbNurseLogBook WHERE LogBookID = 16"));
        QCOMPARE(row.text(0), QStringLiteral("250101"));
        QCOMPARE(row.text(1), QStringLiteral("R"));
        QVERIFY(row.value(2).isNull());
        QVERIFY(row.value(3).isNull());
    }

    // A hospital of a schema before the pending-requests indexes gets them in place, as partial indexes, with
    // its rows; the result work list then reads the section's requests awaiting a result through the
    // section's own index.
    void upgradeAddsThePendingIndex_data() {
        // Two starting points for the same test: version 4, which lacks both pending indexes, and
        // version 14, which lacks only the section one. "dropped" is the SQL that removes them
        // before the version is set.
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<int>("version");
        QTest::newRow("neither index") << "DROP INDEX ixPulmoMaster_Pending; DROP INDEX ixPulmoMaster_SectionPending;"
                                       << 4;
        QTest::newRow("the department index alone") << "DROP INDEX ixPulmoMaster_SectionPending;" << 14;
    }

    // After the upgrade, both partial indexes must exist with their keys and conditions, the
    // pending request must be reachable through the section index, and the result work list must
    // return it.
    void upgradeAddsThePendingIndex() {
        QFETCH(QString, dropped);
        QFETCH(int, version);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("h.db"));
        {
            auto c = hospitaldb::createEmpty(file);
            c->executeScript(dropped + QStringLiteral(" PRAGMA user_version = %1;").arg(version));
            // One pending request (status X) of section PA, written after the indexes were
            // dropped. The rebuilt indexes must include it.
            c->execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, HospNum, ItemID, "
                                      "RevenueID, transdate, RequestStatus) VALUES (7, '100101', 'PA001', 'PA', "
                                      "'2026-01-02 03:04:05', 'X')"));
        }
        auto c = db::Connection::openSqlite(file);
        hospitaldb::applySchema(*c);
        QCOMPARE(c->scalar(QStringLiteral("PRAGMA user_version")).toInt(), hospitaldb::schemaVersion());
        // Reads the stored CREATE INDEX text of the index with the given name, so the checks below
        // can look at its keys and WHERE condition.
        const auto indexSql = [&c](const char* name) {
            return c->scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?"),
                             {QString::fromLatin1(name)})
                .toString();
        };
        // The department index is keyed on (RevenueID, transdate) and holds only rows with status
        // X.
        const QString department = indexSql("ixPulmoMaster_Pending");
        QVERIFY2(department.contains(QStringLiteral("(RevenueID, transdate)")) &&
                     department.contains(QStringLiteral("WHERE RequestStatus = 'X'")),
                 qPrintable(department));
        const QString section = indexSql("ixPulmoMaster_SectionPending");
        QVERIFY2(section.contains(QStringLiteral("WHERE RequestStatus = 'X' AND RevenueID = 'PA'")), qPrintable(section));
        // Each row of EXPLAIN QUERY PLAN ends with a detail text. The last row's text names the
        // index used to read the table.
        const db::Recordset plan =
            c->open(QStringLiteral("EXPLAIN QUERY PLAN SELECT RequestNum FROM CLINICAL_AREA..tbPulmoMaster "
                                   "WHERE RequestStatus = 'X' AND RevenueID = 'PA' ORDER BY transdate DESC"));
        // Either partial index keeps the list from the history here; the server's planner is held to the
        // section's own by the query-plan test.
        static const QRegularExpression pending(QStringLiteral(R"(USING (COVERING )?INDEX ixPulmoMaster_(Section)?Pending\b)"));
        // The pattern accepts either pending index, read with or without COVERING.
        QVERIFY2(pending.match(plan.rows().last().last().toString()).hasMatch(),
                 qPrintable(plan.rows().last().last().toString()));
        // SQLite refuses to run a statement whose INDEXED BY index cannot serve it. So a count of
        // 1 shows two things: the section index fits this WHERE, and the pre-upgrade row is in it.
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster INDEXED BY "
                                          "ixPulmoMaster_SectionPending WHERE RequestStatus = 'X' AND RevenueID = 'PA'"))
                     .toInt(),
                 1);
        // The procedure gets an empty string as its only argument. The one pending row inserted
        // before the upgrade must be its only record.
        QCOMPARE(c->call(QStringLiteral("Clinical_Area..sp_pulmoGetResultsEntry"), {QString()}).recordCount(), 1);
    }

    // A hospital of schema 15 gets the index of unprinted package lines; the package list and the main
    // window's count then give the same lines as before (a package line of the section, processed and not
    // printed; neither the printed one, the line of no package nor that of another department), and the list
    // reads them through that index instead of every unprinted line of the department.
    void upgradeAddsThePackageIndex() {
        // Drops the package index from a current file, marks it as version 15, and writes six
        // log-book lines that differ in department, print date and package.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("h.db"));
        {
            auto c = hospitaldb::createEmpty(file);
            c->executeScript(QStringLiteral("DROP INDEX ixNurseLogBook_PackagePending; PRAGMA user_version = 15;"));
            const QString insert = QStringLiteral(
                "INSERT INTO STATION..tbNurseLogBook (LogBookID, HospNum, IdNum, RevenueID, ItemID, RecordStatus, "
                "RequestDate, RequestNum, RequestPrintDate, Packageid) VALUES (?, '100101', '250101', ?, 'PA001', "
                "'X', ?, ?, ?, ?)");
            c->execute(insert, {1, "PA", "2026-03-16 09:00:00", "9001", QVariant(), "PK01"});
            c->execute(insert, {2, "PA", "2026-03-16 08:00:00", "9002", "2026-03-16 08:30:00", "PK01"});
            c->execute(insert, {3, "PA", "2026-03-16 07:00:00", "9003", QVariant(), QVariant()});
            c->execute(insert, {4, "PA", "2026-03-16 06:00:00", "9004", QVariant(), ""});
            c->execute(insert, {5, "RX", "2026-03-16 05:00:00", "9005", QVariant(), "PK01"});
            c->execute(insert, {6, "PA", "2026-03-16 04:00:00", "9006", QVariant(), "PK02"});
        }
        auto c = db::Connection::openSqlite(file);
        hospitaldb::applySchema(*c);
        QCOMPARE(c->scalar(QStringLiteral("PRAGMA user_version")).toInt(), hospitaldb::schemaVersion());
        const QString sql =
            c->scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?"),
                      {QStringLiteral("ixNurseLogBook_PackagePending")})
                .toString();
        // The index is partial: it holds only unprinted lines with a non-empty package, which are
        // the lines both readers below want.
        QVERIFY2(sql.contains(QStringLiteral("WHERE RequestPrintDate IS NULL AND Packageid <> ''")), qPrintable(sql));
        // Column 12 of each row is the request number that the test compares.
        const db::Recordset list = c->call(QStringLiteral("Clinical_Area..sp_Get_Package_List"), {QStringLiteral("PA")});
        QStringList requests;
        for (const QVariantList& r : list.rows())
            requests << r[12].toString();
        // 9006 was requested at 04:00 and 9001 at 09:00, so the expected order shows the list runs
        // by request date, earliest first.
        QCOMPARE(requests, (QStringList{QStringLiteral("9006"), QStringLiteral("9001")}));
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook A WHERE A.PackageID <> '' "
                                          "AND A.RevenueID = ? AND A.RecordStatus = ? AND A.RequestPrintDate IS NULL"),
                           {QStringLiteral("PA"), QStringLiteral("X")})
                     .toInt(),
                 2);
        // The same conditions as the list, run through the planner. The last step must name the
        // partial index, not another index on the department's lines.
        const db::Recordset plan = c->open(QStringLiteral(
            "EXPLAIN QUERY PLAN SELECT l.LogBookID FROM STATION..tbNurseLogBook l WHERE l.RevenueID = ? AND "
            "l.RecordStatus = 'X' AND l.RequestPrintDate IS NULL AND l.Packageid <> '' ORDER BY l.RequestDate"),
                                           {QStringLiteral("PA")});
        QVERIFY2(plan.rows().last().last().toString().contains(QStringLiteral("ixNurseLogBook_PackagePending")),
                 qPrintable(plan.rows().last().last().toString()));
    }

    // Requests of an older hospital's patients: request number, hospital number, status.
    static void addRequests(db::Connection& c, const QList<QVariantList>& requests) {
        // Each entry is {RequestNum, HospNum, RequestStatus}, bound in that order. ItemID and
        // RevenueID are fixed at PA001 and PA, and a QVariant() status stores NULL.
        const QString request = QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, HospNum, "
                                               "ItemID, RevenueID, RequestStatus) VALUES (?, ?, 'PA001', 'PA', ?)");
        for (const QVariantList& r : requests)
            c.execute(request, r);
    }

    // An older hospital's file, which lacks the index, opened and brought up to the current schema.
    static std::shared_ptr<db::Connection> upgradedLacking(const QString& file, const QString& index) {
        auto c = db::Connection::openSqlite(file);
        if (c->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = ?"), {index}).toInt() != 0)
            qFatal("the older hospital has the index %s", qPrintable(index));
        hospitaldb::applySchema(*c);
        return c;
    }

    // A hospital of schema 16 gets the index of each patient's requests by status; the result inquiry then
    // seeks whether a patient has a result in that index by patient and status, and finds the patients it
    // found before.
    void upgradeAddsThePatientStatusIndex() {
        // Three patients share a last name. 100101 has requests with status X and W, 100102 only
        // X, and 100103 W and NULL.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("h.db"));
        {
            auto c = hospitaldb::createEmpty(file);
            c->executeScript(QStringLiteral("DROP INDEX ixPulmoMaster_PatientStatus; PRAGMA user_version = 16;"));
            c->execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) "
                                      "VALUES ('100101', 'SANTOS', 'ANA', ''), ('100102', 'SANTOS', 'BEN', ''), "
                                      "('100103', 'SANTOS', 'CARLO', '')"));
            addRequests(*c, {{9001, "100101", "X"},
                             {9002, "100101", "W"},
                             {9003, "100102", "X"},
                             {9004, "100103", "W"},
                             {9005, "100103", QVariant()}});
        }
        auto c = upgradedLacking(file, QStringLiteral("ixPulmoMaster_PatientStatus"));
        QCOMPARE(c->scalar(QStringLiteral("PRAGMA user_version")).toInt(), hospitaldb::schemaVersion());
        // A last-name search ("L") for the prefix "SANT" must return 100101 and 100103, the
        // patients with a W request, and leave out 100102, whose only request is X.
        const db::Recordset patients =
            c->call(QStringLiteral("Clinical_Area..sp_pulmogetpatient"), {QStringLiteral("L"), QStringLiteral("SANT"),
                                                                         QString(), QString()});
        QStringList found;
        for (const QVariantList& r : patients.rows())
            found << r[0].toString();
        QCOMPARE(found, (QStringList{QStringLiteral("100101"), QStringLiteral("100103")}));
        // The status test goes through COALESCE, as the inquiry does. The plan text "<expr>=?"
        // shows the index's second key is an expression, which the planner uses only when the
        // query writes the same expression.
        const db::Recordset plan = c->open(QStringLiteral(
            "EXPLAIN QUERY PLAN SELECT 1 FROM CLINICAL_AREA..tbPulmoMaster pm WHERE pm.HospNum = ? "
            "AND COALESCE(pm.RequestStatus, '') = 'W'"),
                                           {QStringLiteral("100101")});
        const QString step = plan.rows().last().last().toString();
        QVERIFY2(step.contains(QStringLiteral("INDEX ixPulmoMaster_PatientStatus (HospNum=? AND <expr>=?)")), qPrintable(step));
    }

    // A hospital of schema 17 gets the index of the lines sent to a department by day; the report of the
    // requests from the stations then seeks its period in it instead of walking every line the department
    // was ever sent, and counts the same lines.
    void upgradeAddsTheDepartmentDateIndex() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("h.db"));
        // A half-open period: from the start of February up to, but not including, the first of
        // March, compared as text.
        const QString period = QStringLiteral(
            "SELECT COALESCE(b.StationID, '') AS Station, COUNT(*) AS Lines FROM STATION..tbNurseLogBook b "
            "WHERE b.DepartmentID = ? AND b.RequestDate >= ? AND b.RequestDate < ? GROUP BY COALESCE(b.StationID, '') "
            "ORDER BY 1");
        const QVariantList values{QStringLiteral("PA"), QStringLiteral("2026-02-01"), QStringLiteral("2026-03-01")};
        QList<QVariantList> before;
        {
            auto c = hospitaldb::createEmpty(file);
            c->executeScript(QStringLiteral("DROP INDEX ixNurseLogBook_DepartmentDate; PRAGMA user_version = 17;"));
            const QString line = QStringLiteral("INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, RequestNum, ItemID, "
                                                "RevenueID, DepartmentID, StationID, RequestDate) "
                                                "VALUES ('100101', '250101', ?, 'PA001', 'PA', ?, ?, ?)");
            c->execute(line, {1, "PA", "2F", "2026-01-31 23:59:00"});
            c->execute(line, {2, "PA", "2F", "2026-02-01 00:00:00"});
            c->execute(line, {3, "PA", "3F", "2026-02-28 23:59:00"});
            c->execute(line, {4, "PA", "", "2026-02-10 08:00:00"});
            c->execute(line, {5, "LB", "2F", "2026-02-10 08:00:00"});
            c->execute(line, {6, "PA", "3F", "2026-03-01 00:00:00"});
            // The rows are taken before the upgrade, so the same query can be compared against
            // them afterwards.
            before = c->open(period, values).rows();
        }
        QCOMPARE(before, (QList<QVariantList>{{QStringLiteral(""), 1}, {QStringLiteral("2F"), 1}, {QStringLiteral("3F"), 1}}));
        auto c = upgradedLacking(file, QStringLiteral("ixNurseLogBook_DepartmentDate"));
        QCOMPARE(c->scalar(QStringLiteral("PRAGMA user_version")).toInt(), hospitaldb::schemaVersion());
        QCOMPARE(c->open(period, values).rows(), before);
        const db::Recordset plan = c->open(QStringLiteral("EXPLAIN QUERY PLAN ") + period, values);
        // The table access is the plan's first step. Later rows can describe the grouping and
        // ordering.
        const QString step = plan.rows().first().last().toString();
        QVERIFY2(step.contains(QStringLiteral("ixNurseLogBook_DepartmentDate (DepartmentID=? AND RequestDate>? AND "
                                              "RequestDate<?)")),
                 qPrintable(step));
    }

    // A hospital of schema 17 gets the index of the patients by name that holds what the name lists show of
    // them; the lists then read the patients from that index alone, and find the patients they found before.
    void upgradeAddsTheCoveringNameIndex() {
        // Drops the covering name index, marks the file as version 17, and adds four patients,
        // each with one request of status W.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("h.db"));
        {
            auto c = hospitaldb::createEmpty(file);
            // Uses IF EXISTS, unlike the other drops, so the script works whether or not the
            // current schema made this index.
            c->executeScript(QStringLiteral("DROP INDEX IF EXISTS ixMaster_NameList; PRAGMA user_version = 17;"));
            // The last names include upper-case SANTOS, lower-case santos, the longer SANTOSA and
            // an unrelated REYES, to test case-blind prefix matching.
            c->execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, "
                                      "Sex, BirthDate) VALUES ('100101', 'SANTOS', 'ANA', 'M', 'F', '1960-01-02'), "
                                      "('100102', 'santos', 'Ben', '', 'M', '1970-03-04'), "
                                      "('100103', 'SANTOSA', 'CARLO', '', 'M', NULL), "
                                      "('100104', 'REYES', 'DINA', '', 'F', '1980-05-06')"));
            addRequests(*c,
                        {{9001, "100101", "W"}, {9002, "100102", "W"}, {9003, "100103", "W"}, {9004, "100104", "W"}});
        }
        auto c = upgradedLacking(file, QStringLiteral("ixMaster_NameList"));
        QCOMPARE(c->scalar(QStringLiteral("PRAGMA user_version")).toInt(), hospitaldb::schemaVersion());
        const db::Recordset patients = c->call(QStringLiteral("Clinical_Area..sp_pulmogetpatient"),
                                               {QStringLiteral("L"), QStringLiteral("SANTOS"), QString(), QString()});
        QStringList found;
        for (const QVariantList& r : patients.rows())
            found << r[0].toString() + u'|' + r[1].toString() + u'|' + r[2].toString() + u'|' + r[3].toString();
        // The listed name is "Last, First Middle", with no trailing space when the middle name is
        // empty. A NULL birth date comes out empty. Both SANTOS rows match despite their case,
        // SANTOSA matches as a prefix, and REYES is left out.
        QCOMPARE(found, (QStringList{QStringLiteral("100101|SANTOS, ANA M|F|1960-01-02"),
                                     QStringLiteral("100102|santos, Ben|M|1970-03-04"),
                                     QStringLiteral("100103|SANTOSA, CARLO|M|")}));
        // The prefix search is written as a range, from SANTOS up to SANTOT, the prefix with its
        // last letter raised by one. COVERING means every selected column is read from the index
        // without a lookup in the table.
        const db::Recordset plan = c->open(
            QStringLiteral(
                "EXPLAIN QUERY PLAN SELECT p.HospNum, p.LastName, p.FirstName, p.MiddleName, p.Sex, p.BirthDate "
                "FROM PATIENT_DATA..tbMaster p WHERE p.LastName >= ? AND p.LastName < ? ORDER BY p.LastName, "
                "p.FirstName"),
            {QStringLiteral("SANTOS"), QStringLiteral("SANTOT")});
        const QString step = plan.rows().last().last().toString();
        QVERIFY2(step.contains(QStringLiteral("COVERING INDEX ixMaster_NameList")), qPrintable(step));
    }

    // A hospital of schema 18 gets the index of each patient's out-patient lines by department; the prepaid
    // requests of a family name then seek each patient's lines of the section there, and list the slips they
    // listed before.
    void upgradeAddsTheOutPatientIndex() {
        // Writes six out-patient and in-patient lines, records the prepaid list for section PA and
        // family name SANTOS, and requires the same list after the index is rebuilt.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("h.db"));
        const QString prepaid = QStringLiteral("Clinical_area..spPulmo_RequestTransaction");
        const QVariantList byName{QStringLiteral("PA"), QStringLiteral("SANTOS")};
        QList<QVariantList> before;
        {
            auto c = hospitaldb::createEmpty(file);
            c->executeScript(QStringLiteral("DROP INDEX ixPulmoMaster_OutPatient; PRAGMA user_version = 18;"));
            c->execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) "
                                      "VALUES ('100101', 'SANTOS', 'ANA', 'M'), ('100102', 'SANTOS', 'BEN', ''), "
                                      "('100103', 'REYES', 'DINA', '')"));
            const QString line = QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, HospNum, IDNum, "
                                                "ItemID, RevenueID, PatientType, RefNum, RequestStatus, transdate) "
                                                "VALUES (?, ?, '700', 'PA001', ?, ?, ?, 'W', ?)");
            c->execute(line, {9001, "100101", "PA", "O", "C1PA", "2026-03-01 08:00:00"});
            c->execute(line, {9002, "100101", "PA", "O", "C1PA", "2026-03-01 08:10:00"});
            c->execute(line, {9003, "100101", "PA", "I", "C2PA", "2026-03-02 08:00:00"});
            c->execute(line, {9004, "100102", "MD", "O", "C3PA", "2026-03-03 08:00:00"});
            c->execute(line, {9005, "100102", "PA", "O", "C4PA", "2026-03-04 08:00:00"});
            c->execute(line, {9006, "100103", "PA", "O", "C5PA", "2026-03-05 08:00:00"});
            before = c->call(prepaid, byName).rows();
        }
        QCOMPARE(before.size(), 2);
        // The patients in the name's order: ANA's slip of two lines, then BEN's.
        QCOMPARE(before[0].value(8).toString(), QStringLiteral("C1PA"));
        // Column 4 is the slip's line count, 2 for C1PA's two lines. Column 8 is the slip's
        // reference.
        QCOMPARE(before[0].value(4).toInt(), 2);
        QCOMPARE(before[1].value(8).toString(), QStringLiteral("C4PA"));
        auto c = upgradedLacking(file, QStringLiteral("ixPulmoMaster_OutPatient"));
        QCOMPARE(c->scalar(QStringLiteral("PRAGMA user_version")).toInt(), hospitaldb::schemaVersion());
        // The whole result after the upgrade, every column of every row, must equal the one taken
        // before.
        QCOMPARE(c->call(prepaid, byName).rows(), before);
        const db::Recordset plan = c->open(
            QStringLiteral("EXPLAIN QUERY PLAN SELECT pm.RefNum FROM PATIENT_DATA..tbMaster n "
                           "JOIN CLINICAL_AREA..tbPulmoMaster pm ON pm.HospNum = n.HospNum "
                           "WHERE pm.RevenueID = ? AND pm.PatientType = 'O' AND n.LastName >= ? AND n.LastName < ?"),
            {QStringLiteral("PA"), QStringLiteral("SANTOS"), QStringLiteral("SANTOT")});
        // All plan steps are joined, because in a join the tbPulmoMaster lookup need not be the
        // last step.
        QStringList steps;
        for (const QVariantList& r : plan.rows())
            steps << r.last().toString();
        QVERIFY2(steps.join(u'\n').contains(QStringLiteral("ixPulmoMaster_OutPatient (HospNum=? AND RevenueID=?)")),
                 qPrintable(steps.join(u'\n')));
    }

    // A current demo database is opened as it is; an older hospital is upgraded with its rows.
    void keepsCurrentAndForeignDatabases() {
        // Opening an existing current file must keep its edits, and opening an older file must
        // upgrade it without loading demo data into it.
        QTemporaryDir dir;
        {
            // The directory starts empty, so this first opening makes a new file with demo data.
            // The ClientName change that follows is the marker checked on the second opening.
            auto c = hospitaldb::openHospital(dir.path(), hospitaldb::NewHospital::WithDemoData);
            c->execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET ClientName = 'PXN'"));
        }
        {
            // The same call again finds the file already there. The marker proves the file was
            // opened as it was, not remade and refilled.
            auto c = hospitaldb::openHospital(dir.path(), hospitaldb::NewHospital::WithDemoData);
            QCOMPARE(c->scalar(QStringLiteral("SELECT ClientName FROM PATIENT_DATA..tbHospitalInfo")).toString(),
                     QStringLiteral("PXN"));
        }
        QTemporaryDir other;
        {
            // A file at the path openHospital looks for, with hospital rows of its own and version
            // 1, as another hospital's older file would be.
            auto c = hospitaldb::createEmpty(hospitaldb::databaseFile(other.path()));
            hospitaldb::addHospitalRows(*c, QStringLiteral("ZOB"));
            c->executeScript(QStringLiteral("PRAGMA user_version = 1"));
        }
        // The call asks for demo data, yet the upgraded file keeps its own client name and gets no
        // patients. Demo data therefore goes only into newly made files.
        auto c = hospitaldb::openHospital(other.path(), hospitaldb::NewHospital::WithDemoData);
        QCOMPARE(c->scalar(QStringLiteral("PRAGMA user_version")).toInt(), hospitaldb::schemaVersion());
        QCOMPARE(c->scalar(QStringLiteral("SELECT ClientName FROM PATIENT_DATA..tbHospitalInfo")).toString(),
                 QStringLiteral("ZOB"));
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster")).toInt(), 0);
    }

    // The demo set is consistent: every request's patient and item exist, every site's switch rows exist.
    void demoDataIsWhole() {
        // The demo file must be consistent: every request has a known patient, every exam has all
        // its rates, and the fixed reference rows are there.
        fixture::DemoDatabase d;
        auto& c = d.c();
        // A request's hospital number may belong to a registered patient or to a cash patient. A
        // request found in neither counts toward a total that must be zero.
        QCOMPARE(c.scalar(QStringLiteral(
                              "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster pm WHERE NOT EXISTS (SELECT 1 FROM "
                              "PATIENT_DATA..tbMaster m WHERE m.HospNum = pm.HospNum) AND NOT EXISTS (SELECT 1 FROM "
                              "PATIENT_DATA..tbCashPatient w WHERE w.HospNum = pm.HospNum)"))
                     .toInt(),
                 0);
        // Every rate column of every exam is filled.
        for (const char* rate :
             {"RateA",    "RateB",      "RateC",    "RateD",    "RateE",    "RateF",     "RateG",    "RateH",
              "RateI",    "Outpatient", "HMORateA", "HMORateB", "HMORateC", "HMORateD",  "HMORateE", "HMORateF",
              "HMORateG", "HMORateH",   "HMORateI", "HMORateJ", "ICURate",  "HMOICURate"})
            QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoKLVExam WHERE %1 IS NULL OR %1 <= 0")
                                  .arg(QLatin1String(rate)))
                         .toInt(),
                     0);
        // Spot checks on fixed rows: the form type of exam PA001, the six active departments, one
        // holiday, three users, and more than ten stocked items.
        QCOMPARE(c.scalar(QStringLiteral("SELECT Formtype FROM BUILD_FILE..tbCoKLVExam WHERE KLVExamID = 'PA001'"))
                     .toString(),
                 QStringLiteral("A"));
        for (const char* dept : {"PA", "MD", "OX", "EQ", "PH", "CS"})
            QCOMPARE(c.scalar(QStringLiteral("SELECT paactive FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = ?"),
                              {QString::fromLatin1(dept)})
                         .toString(),
                     QStringLiteral("Y"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoHoliday")).toInt(), 1);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PASSWORD..tbPasswordMaster")).toInt(), 3);
        QVERIFY(c.scalar(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbinvent WHERE OnHand > 0")).toInt() > 10);
        // Text compares without case.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster WHERE LastName = 'dela cruz'"))
                     .toInt(),
                 3);
    }

    // The demo's day does not depend on the hour it was made: its rows of today fall within today and
    // before the moment it was made, its rows of yesterday within yesterday.
    void demoDatesFollowTheDay_data() {
        // The times test the day's edges: 20 seconds after midnight, where today's rows must fit
        // into 20 seconds; the early morning; the afternoon; and one second before midnight.
        QTest::addColumn<QTime>("madeAt");
        QTest::newRow("00:00:20") << QTime(0, 0, 20);
        QTest::newRow("01:03") << QTime(1, 3);
        QTest::newRow("05:59") << QTime(5, 59);
        QTest::newRow("15:00") << QTime(15, 0);
        QTest::newRow("23:59:59") << QTime(23, 59, 59);
    }
    // Builds the demo at a fixed moment on 2026-12-13 and checks that each group of rows falls on
    // its expected day and never after that moment.
    void demoDatesFollowTheDay() {
        QFETCH(QTime, madeAt);
        const QDateTime now(QDate(2026, 12, 13), madeAt);
        testsupport::Fixture::Database database;
        auto c = database.open();
        {
            // The pin lasts only for loadDemoData, so the checks below compare against the fixed
            // value of now.
            ClockPin pin(now);
            hospitaldb::loadDemoData(*c);
        }
        // One group of rows to check: a label for messages, a query returning date texts, and how
        // many days before the made day they must fall (0 for today, 1 for yesterday).
        struct Rows {
            const char* what;
            const char* sql;
            int daysBack;
        };
        const Rows rows[] = {
            {"paid and unpaid assessments of today",
             "SELECT TransDate FROM BILLING..tbCashAssessment WHERE refnum IN ('PA3002', 'PA3003', 'PA3004') UNION ALL "
             "SELECT ORDate FROM BILLING..tbCashAssessment WHERE refnum IN ('PA3002', 'PA3003')",
             0},
            {"the assessment paid yesterday",
             "SELECT TransDate FROM BILLING..tbCashAssessment WHERE refnum = 'PA3001' UNION ALL "
             "SELECT ORDate FROM BILLING..tbCashAssessment WHERE refnum = 'PA3001'",
             1},
            {"today's out-patient visits",
             "SELECT AdmDate FROM PATIENT_DATA..tbOutPatient WHERE IdNum LIKE '3102%'", 0},
            {"today's requests", "SELECT transdate FROM CLINICAL_AREA..tbPulmoMaster WHERE IdNum LIKE '3102%'", 0},
            {"yesterday's requests",
             "SELECT transdate FROM CLINICAL_AREA..tbPulmoMaster WHERE IdNum IN ('250101', '250103', '250104', "
             "'250105')",
             1},
            {"pending nurse requests", "SELECT RequestDate FROM STATION..tbNurseCommunicationFile", 0},
            {"waiting discharge notices",
             "SELECT NoticeDate FROM STATION..tbNurseDischargeNotice WHERE PAClearDate IS NULL", 0},
            {"the notice cleared yesterday",
             "SELECT NoticeDate FROM STATION..tbNurseDischargeNotice WHERE PAClearDate IS NOT NULL UNION ALL "
             "SELECT PAClearDate FROM STATION..tbNurseDischargeNotice WHERE PAClearDate IS NOT NULL",
             1},
            {"yesterday's admissions", "SELECT AdmDate FROM PATIENT_DATA..tbPatient WHERE IdNum IN ('250104', '250109')",
             1},
        };
        // For a group with daysBack 1, day is 2026-12-12. Every value must parse, fall on that day
        // and not be later than now, and each group must return at least one row, so an empty
        // query fails too.
        for (const Rows& r : rows) {
            const QDate day = now.date().addDays(-r.daysBack);
            int seen = 0;
            for (db::Recordset rs = c->open(QString::fromLatin1(r.sql)); !rs.eof(); rs.moveNext()) {
                const QString text = rs.value(0).toString();
                // parseDateTime returns an empty optional when the text is not a date. The failure
                // message then shows the group and the text.
                const auto at = compat::parseDateTime(text);
                QVERIFY2(at.has_value(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(r.what), text)));
                QVERIFY2(at->date() == day && *at <= now,
                         qPrintable(QStringLiteral("%1: %2, made at %3").arg(QLatin1String(r.what), text,
                                                                               now.toString(Qt::ISODate))));
                ++seen;
            }
            QVERIFY2(seen > 0, r.what);
        }
        // Nothing is dated after the moment the database was made.
        for (const char* sql : {"SELECT MAX(transdate) FROM CLINICAL_AREA..tbPulmoMaster",
                                "SELECT MAX(TransDate) FROM BILLING..tbBillTransaction",
                                "SELECT MAX(TransDate) FROM BILLING..tbCashAssessment",
                                "SELECT MAX(AdmDate) FROM PATIENT_DATA..tbOutPatient",
                                "SELECT MAX(RequestDate) FROM STATION..tbNurseCommunicationFile"}) {
            const auto at = compat::parseDateTime(c->scalar(QString::fromLatin1(sql)).toString());
            QVERIFY2(at.has_value() && *at <= now, sql);
        }
    }
};

// Creates a QCoreApplication without GUI and runs every private slot of TestSchema in order. The
// moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
