#include "hospitaldb/demodata.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/registry.h"
#include "platform/db/sqlscanner.h"
#include "platform/db/waiting.h"
#include "platform/forms/clock.h"
#include "platform/forms/status.h"

#include "support/fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <list>
#include <optional>

class TestDb : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::list<testsupport::Fixture::Database> m_databases;
    // A new empty hospital database on the test's engine, kept until the test program ends.
    std::shared_ptr<db::Connection> fresh(const QString&) { return m_databases.emplace_back().open(); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        hospitaldb::ensureRegistered();
    }

    void names_data() {
        QTest::addColumn<QString>("hospital");
        QTest::addColumn<QString>("sqlite");
        QTest::addColumn<QString>("postgres");
        QTest::newRow("default database keeps the bare name") << "CLINICAL_AREA..tbPulmoMaster"
                                                              << "tbPulmoMaster"
                                                              << "clinical_area.tbPulmoMaster";
        QTest::newRow("mixed case default") << "Clinical_area..tbHospitalInfo"
                                            << "tbHospitalInfo"
                                            << "clinical_area.tbHospitalInfo";
        QTest::newRow("other database") << "PATIENT_DATA..tbHospitalInfo"
                                        << "PATIENT_DATA__tbHospitalInfo"
                                        << "patient_data.tbHospitalInfo";
        QTest::newRow("lower case database") << "build_file..tbcorevenuecode"
                                             << "BUILD_FILE__tbcorevenuecode"
                                             << "build_file.tbcorevenuecode";
        QTest::newRow("dbo form") << "Clinical_Area.dbo.fn_ComputeAge"
                                  << "fn_ComputeAge"
                                  << "clinical_area.fn_ComputeAge";
        QTest::newRow("dbo form other") << "PATIENT_DATA.dbo.tbPatient"
                                        << "PATIENT_DATA__tbPatient"
                                        << "patient_data.tbPatient";
        QTest::newRow("bracketed") << "[BILLING].[dbo].[tbCashAssessment]"
                                   << "BILLING__tbCashAssessment"
                                   << "billing.tbCashAssessment";
        QTest::newRow("no database") << "tbPulmoMaster"
                                     << "tbPulmoMaster"
                                     << "clinical_area.tbPulmoMaster";
        QTest::newRow("dbo only") << "dbo.tbPulmoMaster"
                                  << "tbPulmoMaster"
                                  << "clinical_area.tbPulmoMaster";
    }
    void names() {
        QFETCH(QString, hospital);
        QFETCH(QString, sqlite);
        QFETCH(QString, postgres);
        QCOMPARE(db::Dialect::sqlite().backendName(hospital), sqlite);
        QCOMPARE(db::Dialect::postgres().backendName(hospital), postgres);
    }

    // The one scanner: what is code, a literal, a quoted or bracketed name, a comment.
    void scanner_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("doubled quote") << "'O''NEIL' x" << QStringList{"Text", "Space", "Word"};
        QTest::newRow("quoted name") << "\"a \"\" b\".c" << QStringList{"QuotedName", "Symbol", "Word"};
        QTest::newRow("bracket with quote") << "[Patient's Name]]x]" << QStringList{"BracketName"};
        QTest::newRow("line comment") << "a -- 'x\nb" << QStringList{"Word", "Space", "Comment", "Space", "Word"};
        QTest::newRow("block comment") << "a/* [x */b" << QStringList{"Word", "Comment", "Word"};
        QTest::newRow("operators") << "a||b<=?" << QStringList{"Word", "Symbol", "Word", "Symbol", "Symbol"};
        QTest::newRow("unterminated literal") << "'abc" << QStringList{"Text"};
    }
    void scanner() {
        QFETCH(QString, sql);
        QFETCH(QStringList, kinds);
        static const QStringList names = {"Space",      "Word",        "Number",  "Text",
                                          "QuotedName", "BracketName", "Comment", "Symbol"};
        const QList<db::sql::Token> tokens = db::sql::scan(sql);
        QStringList got;
        for (const db::sql::Token& t : tokens)
            got << names.at(int(t.kind));
        QCOMPARE(got, kinds);
        QCOMPARE(db::sql::join(tokens), sql);
    }

    void translate_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("sqlite");
        QTest::addColumn<QString>("postgres");
        QTest::newRow("select with join") << "Select B.StationID From PATIENT_DATA..tbPatient A INNER JOIN "
                                             "BUILD_FILE..TbCoRoom B ON A.RoomID = B.RoomID"
                                          << "Select B.StationID From PATIENT_DATA__tbPatient A INNER JOIN "
                                             "BUILD_FILE__TbCoRoom B ON A.RoomID = B.RoomID"
                                          << "Select B.StationID From patient_data.tbPatient A INNER JOIN "
                                             "build_file.TbCoRoom B ON A.RoomID = B.RoomID";
        QTest::newRow("literal untouched") << "SELECT 'PATIENT_DATA..x' FROM Clinical_Area..t"
                                           << "SELECT 'PATIENT_DATA..x' FROM t"
                                           << "SELECT 'PATIENT_DATA..x' FROM clinical_area.t";
        QTest::newRow("comment untouched") << "SELECT 1 -- BILLING..x\nFROM Billing..tbX"
                                           << "SELECT 1 -- BILLING..x\nFROM BILLING__tbX"
                                           << "SELECT 1 -- BILLING..x\nFROM billing.tbX";
        QTest::newRow("function call") << "select Clinical_Area.dbo.fn_IsHMO(?) as IsHmo"
                                       << "select fn_IsHMO(?) as IsHmo"
                                       << "select clinical_area.fn_IsHMO(?) as IsHmo";
        QTest::newRow("alias dots untouched") << "SELECT a.b FROM t a"
                                              << "SELECT a.b FROM t a"
                                              << "SELECT a.b FROM t a";
        QTest::newRow("unknown database untouched") << "SELECT * FROM other..t"
                                                    << "SELECT * FROM other..t"
                                                    << "SELECT * FROM other..t";
        QTest::newRow("bracketed hospital name") << "SELECT * FROM [PATIENT_DATA].[dbo].[tbMaster] m"
                                                 << "SELECT * FROM PATIENT_DATA__tbMaster m"
                                                 << "SELECT * FROM patient_data.tbMaster m";
        QTest::newRow("bracketed names") << "SELECT LastName AS [Patient's Name], x AS [Code] FROM t"
                                         << "SELECT LastName AS \"Patient's Name\", x AS Code FROM t"
                                         << "SELECT LastName AS \"Patient's Name\", x AS Code FROM t";
        QTest::newRow("a literal with a bracket") << "SELECT '[x] || y' FROM t"
                                                  << "SELECT '[x] || y' FROM t"
                                                  << "SELECT '[x] || y' FROM t";
        QTest::newRow("concat") << "SELECT CONCAT(LastName, ', ', ?) FROM t"
                                << "SELECT (COALESCE(LastName, '') || ', ' || COALESCE(?, '')) FROM t"
                                << "SELECT CONCAT(LastName, ', ', CAST(? AS text)) FROM t";
        QTest::newRow("nested concat")
            << "SELECT concat(a, concat(b, c)) FROM t"
            << "SELECT (COALESCE(a, '') || COALESCE((COALESCE(b, '') || COALESCE(c, '')), '')) FROM t"
            << "SELECT CONCAT(a, CONCAT(b, c)) FROM t";
        QTest::newRow("top") << "SELECT TOP 5 a FROM t ORDER BY a"
                             << "SELECT a FROM t ORDER BY a LIMIT 5"
                             << "SELECT a FROM t ORDER BY a LIMIT 5";
        QTest::newRow("top in a subquery")
            << "SELECT x FROM t WHERE y = (SELECT TOP 1 y FROM u ORDER BY z DESC) AND w = ?"
            << "SELECT x FROM t WHERE y = (SELECT y FROM u ORDER BY z DESC LIMIT 1) AND w = ?"
            << "SELECT x FROM t WHERE y = (SELECT y FROM u ORDER BY z DESC LIMIT 1) AND w = ?";
        QTest::newRow("top with a row lock") << "SELECT TOP 1 n FROM c ORDER BY id FOR UPDATE"
                                             << "SELECT n FROM c ORDER BY id LIMIT 1"
                                             << "SELECT n FROM c ORDER BY id FOR UPDATE LIMIT 1";
        QTest::newRow("shared row lock") << "SELECT n FROM c WHERE id = (SELECT id FROM d FOR SHARE) FOR SHARE"
                                         << "SELECT n FROM c WHERE id = (SELECT id FROM d)"
                                         << "SELECT n FROM c WHERE id = (SELECT id FROM d FOR SHARE) FOR SHARE";
        QTest::newRow("isnull") << "SELECT isnull(a, 0) FROM t WHERE ISNULL(b,'') = ''"
                                << "SELECT COALESCE(a, 0) FROM t WHERE COALESCE(b, '') = ''"
                                << "SELECT COALESCE(a, 0) FROM t WHERE COALESCE(b, '') = ''";
        QTest::newRow("time of a date") << "SELECT convert(varchar(5), d, 108), CONVERT(varchar, d, 108) FROM t"
                                        << "SELECT substr(d, 12, 5), substr(d, 12, 8) FROM t"
                                        << "SELECT substr(d, 12, 5), substr(d, 12, 8) FROM t";
        QTest::newRow("convert to a type") << "SELECT convert(int, a) FROM t"
                                           << "SELECT CAST(a AS INTEGER) FROM t"
                                           << "SELECT CAST(a AS bigint) FROM t";
        QTest::newRow("convert to a text compared without case")
            << "SELECT a FROM t WHERE k = convert(citext, UPPER(RTRIM(b)))"
            << "SELECT a FROM t WHERE k = CAST(UPPER(RTRIM(b)) AS TEXT)"
            << "SELECT a FROM t WHERE k = CAST(UPPER(RTRIM(b)) AS public.citext)";
        QTest::newRow("day range")
            << "SELECT a FROM t WHERE d >= ? AND d < DATEADD(day, 1, ?)"
            << "SELECT a FROM t WHERE d >= ? AND d < strftime('%Y-%m-%d %H:%M:%S', ?, (1) || ' days')"
            << "SELECT a FROM t WHERE d >= ? AND d < to_char(CAST(? AS timestamp) + (1) * interval "
               "'1 day', 'YYYY-MM-DD HH24:MI:SS')";
        QTest::newRow("the engine's clock to the millisecond")
            << "SELECT SYSDATETIME(), getdate()"
            << "SELECT strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'), getdate()"
            << "SELECT to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS.MS'), getdate()";
        QTest::newRow("delete without from") << "DELETE CLINICAL_AREA..tbPulmoChargeSlip"
                                             << "DELETE FROM tbPulmoChargeSlip"
                                             << "DELETE FROM clinical_area.tbPulmoChargeSlip";
        QTest::newRow("delete with from") << "DELETE FROM t WHERE a = ?"
                                          << "DELETE FROM t WHERE a = ?"
                                          << "DELETE FROM t WHERE a = ?";
    }
    void translate() {
        QFETCH(QString, sql);
        QFETCH(QString, sqlite);
        QFETCH(QString, postgres);
        QCOMPARE(db::Dialect::sqlite().translate(sql), sqlite);
        QCOMPARE(db::Dialect::postgres().translate(sql), postgres);
    }

    // The neutral forms give the same answers as the hospital's server: CONCAT joins NULL as an empty text,
    // TOP keeps the first rows, DATEADD moves a stored date, DELETE without FROM empties a table.
    void neutralFormsRun() {
        auto c = fresh(QStringLiteral("neutral"));
        c->execute(QStringLiteral("INSERT INTO tbPulmoChargeSlip (LineID, ItemID, Description, PrintDate) "
                                  "VALUES (1, 'A', NULL, '2026-03-16 23:59:59'), (2, 'B', 'SECOND', ?)"),
                   {QDateTime(QDate(2026, 3, 17), QTime(0, 0, 0))});
        QCOMPARE(c->scalar(QStringLiteral("SELECT CONCAT(ItemID, '-', Description, ?) FROM tbPulmoChargeSlip "
                                          "WHERE LineID = 1"),
                           {QStringLiteral("!")})
                     .toString(),
                 QStringLiteral("A-!"));
        QCOMPARE(
            c->scalar(QStringLiteral("SELECT TOP 1 ItemID FROM tbPulmoChargeSlip ORDER BY LineID DESC")).toString(),
            QStringLiteral("B"));
        QCOMPARE(c->scalar(QStringLiteral("SELECT isnull(Description, 'NONE') FROM tbPulmoChargeSlip WHERE LineID = 1"))
                     .toString(),
                 QStringLiteral("NONE"));
        QCOMPARE(c->scalar(QStringLiteral("SELECT convert(varchar(5), PrintDate, 108) FROM tbPulmoChargeSlip "
                                          "WHERE LineID = 1"))
                     .toString(),
                 QStringLiteral("23:59"));
        // The day 03/16/2026 holds line 1 only; the date bound as a QDate reads as the stored text.
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM tbPulmoChargeSlip WHERE PrintDate >= ? "
                                          "AND PrintDate < DATEADD(day, 1, ?)"),
                           {QDate(2026, 3, 16), QDate(2026, 3, 16)})
                     .toInt(),
                 1);
        QCOMPARE(c->scalar(QStringLiteral("SELECT PrintDate FROM tbPulmoChargeSlip WHERE LineID = 2")).toString(),
                 QStringLiteral("2026-03-17 00:00:00"));
        c->execute(QStringLiteral("DELETE CLINICAL_AREA..tbPulmoChargeSlip"));
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM tbPulmoChargeSlip")).toInt(), 0);
    }

    // A password in the server's address is refused before anything connects, and never repeated.
    void serverAddressHoldsNoPassword() {
        try {
            db::Connection::openPostgres(QStringLiteral("postgresql://pulmo:s3cret@127.0.0.1:1/hospital"));
            QFAIL("opened");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("pgpass")), qPrintable(e.message()));
            QVERIFY(!e.message().contains(QStringLiteral("s3cret")));
        }
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::Connection::openPostgres(QStringLiteral("postgresql:/no-host")));
        QVERIFY(db::Connection::isServerAddress(QStringLiteral("postgresql://pulmo@db:5432/hospital")));
        QVERIFY(!db::Connection::isServerAddress(QStringLiteral("/home/pulmo/hospital")));
    }

    // A value holding quotes, a comment marker and a statement separator goes through every layer
    // unchanged: plain statements, procedures and updatable recordsets.
    void hostileValuesRoundTrip() {
        auto c = fresh(QStringLiteral("hostile"));
        const QString nasty = QStringLiteral("O'NEIL'); DROP TABLE tbKLV_UserLogin; -- \"x\" ''");
        c->execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, Address1) VALUES (?, ?)"),
                   {nasty, QStringLiteral("a--b")});
        db::Recordset rs = c->open(QStringLiteral("SELECT Company, Address1 FROM PATIENT_DATA..tbHospitalInfo "
                                                  "WHERE Company = ?"),
                                   {nasty});
        QVERIFY(!rs.eof());
        QCOMPARE(rs.text(QStringLiteral("company")), nasty);
        QCOMPARE(rs.text(QStringLiteral("Address1")), QStringLiteral("a--b"));

        c->call(QStringLiteral("Clinical_Area..spSaveUserLogs"), {QStringLiteral("PA"), QStringLiteral("1001"), nasty});
        QCOMPARE(c->scalar(QStringLiteral("SELECT Remarks FROM Clinical_Area..tbPulmoUserLogs")).toString(), nasty);

        // The statement separator inside the value did nothing: the log-in table is still there.
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Clinical_Area..tbKLV_UserLogin")).toInt(), 0);
    }

    // A control character in a value never reaches either engine (one would cut the text at a NUL, the
    // other refuse it in its own words): every engine refuses it alike, before the statement runs, and
    // nothing is written. Line breaks and tabs are text.
    void controlCharactersNeverReachTheDatabase_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("stored");
        QTest::newRow("a NUL") << QStringLiteral("AB") + QChar(0) + QStringLiteral("CD") << false;
        QTest::newRow("a bell") << QStringLiteral("AB\aCD") << false;
        QTest::newRow("an escape") << QStringLiteral("AB\x1b[2J") << false;
        QTest::newRow("a delete") << QStringLiteral("AB\x7f") << false;
        QTest::newRow("lines and a tab") << QStringLiteral("FIRST LINE\r\nSECOND\tLINE") << true;
    }
    void controlCharactersNeverReachTheDatabase() {
        QFETCH(QString, value);
        QFETCH(bool, stored);
        auto c = fresh(QStringLiteral("controls"));
        const QString insert = QStringLiteral("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company) VALUES (?)");
        if (stored) {
            c->execute(insert, {value});
            QCOMPARE(c->scalar(QStringLiteral("SELECT Company FROM PATIENT_DATA..tbHospitalInfo")).toString(), value);
            return;
        }
        QString refusal;
        try {
            c->execute(insert, {value});
        } catch (const db::DbError& e) {
            refusal = e.message();
        }
        QVERIFY2(refusal.contains(QStringLiteral("control character")), qPrintable(refusal));
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbHospitalInfo")).toInt(), 0);
        // The same through a procedure, which stores nothing either.
        refusal.clear();
        try {
            c->call(QStringLiteral("Clinical_Area..spSaveUserLogs"), {QStringLiteral("PA"), QStringLiteral("1001"), value});
        } catch (const db::DbError& e) {
            refusal = e.message();
        }
        QVERIFY(refusal.contains(QStringLiteral("control character")));
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Clinical_Area..tbPulmoUserLogs")).toInt(), 0);
    }

    void updatableWritesBack() {
        auto c = fresh(QStringLiteral("updatable"));
        hospitaldb::addHospitalRows(*c, QStringLiteral("DEMO"));
        c->execute(QStringLiteral("INSERT INTO Clinical_Area..tbPulmoUserRights (EmployeeID, RightsID) VALUES (?, ?)"),
                   {QStringLiteral("1"), QStringLiteral("3")});
        c->execute(QStringLiteral("INSERT INTO Clinical_Area..tbPulmoUserRights (EmployeeID, RightsID) VALUES (?, ?)"),
                   {QStringLiteral("2"), QStringLiteral("3")});
        db::Recordset rs = c->openUpdatable(
            QStringLiteral("SELECT EmployeeID, RightsID FROM Clinical_Area..tbPulmoUserRights ORDER BY EmployeeID"), {},
            QStringLiteral("Clinical_Area..tbPulmoUserRights"),
            {QStringLiteral("EmployeeID"), QStringLiteral("RightsID")});
        rs.moveNext();
        {
            db::Transaction tx(*c);
            rs.setValue(QStringLiteral("RightsID"), QStringLiteral("O'7 --"));
            rs.update();
            tx.commit();
        }
        QCOMPARE(
            c->scalar(QStringLiteral("SELECT RightsID FROM Clinical_Area..tbPulmoUserRights WHERE EmployeeID = '2'"))
                .toString(),
            QStringLiteral("O'7 --"));
        QCOMPARE(
            c->scalar(QStringLiteral("SELECT RightsID FROM Clinical_Area..tbPulmoUserRights WHERE EmployeeID = '1'"))
                .toString(),
            QStringLiteral("3"));
        // The row was changed by someone else meanwhile: the write-back says so instead of writing nothing.
        c->execute(QStringLiteral("UPDATE Clinical_Area..tbPulmoUserRights SET RightsID = '9' WHERE EmployeeID = '2'"));
        rs.setValue(QStringLiteral("RightsID"), QStringLiteral("8"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, rs.update());
        // A read-only recordset refuses.
        db::Recordset ro = c->open(QStringLiteral("SELECT EmployeeID FROM Clinical_Area..tbPulmoUserRights"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, ro.update());
        QVERIFY_THROWS_EXCEPTION(db::DbError, ro.value(QStringLiteral("NoSuchField")));
    }

    // Another workstation changed a field after it was read: writing that field back finds no row and says
    // so, instead of overwriting the other workstation's value.
    void updatableSeesAnotherWorkstationsChange() {
        const testsupport::Fixture::Database& database = m_databases.emplace_back();
        auto mine = database.open();
        auto theirs = database.open();
        mine->execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbLastWalkInNum (ID, lastopd, transnum) "
                                     "VALUES (1, 'W100', '100')"));
        db::Recordset rs = mine->openUpdatable(QStringLiteral("SELECT * FROM PATIENT_DATA..tbLastWalkInNum"), {},
                                               QStringLiteral("PATIENT_DATA..tbLastWalkInNum"), {QStringLiteral("ID")});
        theirs->execute(QStringLiteral("UPDATE PATIENT_DATA..tbLastWalkInNum SET lastopd = 'W101' WHERE ID = 1"));
        rs.setValue(QStringLiteral("lastopd"), QStringLiteral("W101"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, rs.update());
        // A field nobody else wrote goes back as before.
        db::Recordset again =
            mine->openUpdatable(QStringLiteral("SELECT * FROM PATIENT_DATA..tbLastWalkInNum"), {},
                                QStringLiteral("PATIENT_DATA..tbLastWalkInNum"), {QStringLiteral("ID")});
        again.setValue(QStringLiteral("lastopd"), QStringLiteral("W102"));
        again.update();
        QCOMPARE(theirs->scalar(QStringLiteral("SELECT lastopd FROM PATIENT_DATA..tbLastWalkInNum")).toString(),
                 QStringLiteral("W102"));
    }

    // A statement the program runs again and again (the embedded engine keeps it prepared) takes the values
    // of each run, never those of the one before; a run whose read stopped at its first row holds no
    // snapshot, so the next sees what another workstation committed meanwhile; and a run with a different
    // number of values than its statement takes is refused, not completed with the last run's.
    void statementRunAgain() {
        const testsupport::Fixture::Database& database = m_databases.emplace_back();
        auto mine = database.open();
        auto theirs = database.open();
        const QString add = QStringLiteral("INSERT INTO PATIENT_DATA..tbLastWalkInNum (ID, lastopd, transnum) "
                                           "VALUES (?, ?, ?)");
        const QString byId = QStringLiteral("SELECT lastopd FROM PATIENT_DATA..tbLastWalkInNum WHERE ID = ?");
        const QString lowest = QStringLiteral("SELECT ID FROM PATIENT_DATA..tbLastWalkInNum ORDER BY ID");
        mine->execute(add, {2, QStringLiteral("W2"), QStringLiteral("2")});
        mine->execute(add, {3, QStringLiteral("W3"), QStringLiteral("3")});
        QCOMPARE(mine->scalar(byId, {2}).toString(), QStringLiteral("W2"));
        QCOMPARE(mine->scalar(byId, {3}).toString(), QStringLiteral("W3"));
        QCOMPARE(mine->scalar(lowest).toInt(), 2);
        theirs->execute(add, {1, QStringLiteral("W1"), QStringLiteral("1")});
        QCOMPARE(mine->scalar(lowest).toInt(), 1);
        // The other workstation can still write while this one keeps its statements.
        theirs->execute(QStringLiteral("UPDATE PATIENT_DATA..tbLastWalkInNum SET lastopd = 'W9' WHERE ID = 3"));
        QCOMPARE(mine->scalar(byId, {3}).toString(), QStringLiteral("W9"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, mine->scalar(byId, {}));
        QVERIFY_THROWS_EXCEPTION(db::DbError, mine->execute(add, {4, QStringLiteral("W4")}));
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 mine->execute(add, {5, QStringLiteral("W5"), QStringLiteral("5"), QStringLiteral("x")}));
        QCOMPARE(theirs->scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbLastWalkInNum")).toInt(), 3);
        // After a refused run the statement works again with the right values.
        QCOMPARE(mine->scalar(byId, {1}).toString(), QStringLiteral("W1"));
        mine->execute(add, {6, QStringLiteral("W6"), QStringLiteral("6")});
        QCOMPARE(theirs->scalar(byId, {6}).toString(), QStringLiteral("W6"));
    }

    // Every value a statement reads comes out of the connection as the engine's driver gives it and the
    // dialect reads it: the same type and value, row by row, for whole numbers, reals, text of any script,
    // empty text, bytes and nulls, plain and computed; no rows and one row.
    void rowsReadAsTheDriverGivesThem() {
        auto c = fresh(QStringLiteral("values"));
        c->executeScript(QStringLiteral("CREATE TABLE pulmo_test_values (k INTEGER, i INTEGER, r REAL, t TEXT)"));
        QList<QVariantList> stored{
            {1, 1, 0.1, QStringLiteral("plain")},
            {2, Q_INT64_C(-4503599627370497), 1e300, QString("")},
            {3, QVariant(), 2.0, QStringLiteral("\u00c1\u00c9\u00cd \u00f1 \u4e2d\u6587 \U0001f600")},
            {4, 42, -0.5, QVariant()},
            {5, 0, QVariant(), QStringLiteral("  spaced\ttabbed\nlines  ")}};
        // The embedded engine keeps bytes in any column.
        if (c->dialect().engine() == db::Engine::Sqlite)
            stored << QVariantList{6, 7, 0.25, QByteArray("\x00\xff", 2)} << QVariantList{7, 8, 0.5, QByteArray()};
        for (const QVariantList& row : stored)
            c->execute(QStringLiteral("INSERT INTO pulmo_test_values (k, i, r, t) VALUES (?, ?, ?, ?)"), row);
        QList<std::pair<QString, QVariantList>> statements{
            {QStringLiteral("SELECT k, i, r, t FROM pulmo_test_values ORDER BY k"), {}},
            {QStringLiteral("SELECT i * 2 AS twice, r / 2 AS half, CONCAT(t, '!') AS said, COUNT(*) OVER () AS n "
                            "FROM pulmo_test_values WHERE k > ? ORDER BY k"),
             {1}},
            {QStringLiteral("SELECT k, t FROM pulmo_test_values WHERE k = ?"), {3}},
            {QStringLiteral("SELECT k, t FROM pulmo_test_values WHERE k = ?"), {9}},
            // A search by the start of a text: its range, the text and the text followed by the highest
            // character, as the searches by a name's prefix give it.
            {QStringLiteral("SELECT k, t FROM pulmo_test_values WHERE t >= ? AND t < ? ORDER BY t, k"),
             {QStringLiteral("pl"), QStringLiteral("pl") + QString::fromUcs4(U"\U0010FFFF")}},
            {QStringLiteral("SELECT k, t FROM pulmo_test_values WHERE COALESCE(t, '') >= ? AND COALESCE(t, '') < ? "
                            "ORDER BY t, k"),
             {QString(""), QString::fromUcs4(U"\U0010FFFF")}}};
        // The server's own types, each given and null, as the driver hands them over.
        if (c->dialect().engine() == db::Engine::Postgres) {
            statements << std::pair{
                QStringLiteral(
                    "SELECT CAST(? AS boolean) AS b, CAST(NULL AS boolean) AS nb, CAST(? AS smallint) AS s, "
                    "CAST(NULL AS integer) AS ni, CAST(? AS bigint) AS big, CAST(NULL AS bigint) AS nbig, "
                    "CAST(? AS numeric(12,2)) AS money, CAST(NULL AS numeric) AS nn, CAST(? AS real) AS f4, "
                    "CAST('NaN' AS double precision) AS nan, CAST('-Infinity' AS double precision) AS ninf, "
                    "CAST(? AS date) AS d, CAST(NULL AS date) AS nd, CAST('10:00:01.5' AS time) AS tm, "
                    "CAST(NULL AS time) AS ntm, CAST('2026-03-16 10:00:00.25' AS timestamp) AS ts, "
                    "CAST(NULL AS timestamp) AS nts, decode('00ff41', 'hex') AS bytes, "
                    "CAST(NULL AS bytea) AS nbytes, CAST(? AS varchar(10)) AS vc, CAST('x' AS char(3)) AS ch, "
                    "CAST(? AS text) AS empty, CAST(NULL AS text) AS nt, COUNT(*) AS n, "
                    "CAST(? AS double precision) AS tiny, CAST(? AS numeric) AS wide"),
                QVariantList{QStringLiteral("true"), 7, Q_INT64_C(-9007199254740993), 1450.25, 0.1, QStringLiteral("2026-03-16"),
                             QStringLiteral("abc"), QString(""), 1e-300, QStringLiteral("123456789012.345678")}};
            statements << std::pair{QStringLiteral("SELECT CAST(? AS timestamptz) AS tz, CAST(? AS bytea) AS b"),
                                    QVariantList{QStringLiteral("2026-03-16 10:00:00+08"), QByteArray("\x00\xff", 2)}};
        }
        for (const auto& [sql, values] : statements) {
            QSqlQuery q(c->sqlDatabase());
            q.setForwardOnly(true);
            QVERIFY(q.prepare(c->dialect().translate(sql)));
            for (const QVariant& v : values)
                q.addBindValue(c->dialect().bindValue(v));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            QList<QVariantList> driver;
            while (q.next()) {
                QVariantList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << c->dialect().readValue(q.value(i));
                driver << row;
            }
            q.finish();
            // Run again, the statement is the connection's prepared one (on the server from its second run,
            // with the server's own plan for any values from its sixth): the same answer every time.
            for (int run = 1; run <= 7; ++run) {
            const QList<QVariantList> read = c->open(sql, values).rows();
            QCOMPARE(read.size(), driver.size());
            for (qsizetype r = 0; r < read.size(); ++r) {
                QCOMPARE(read[r].size(), driver[r].size());
                for (qsizetype i = 0; i < read[r].size(); ++i) {
                    const QString where = QStringLiteral("%1: run %4, row %2, column %3").arg(sql).arg(r).arg(i).arg(run);
                    QVERIFY2(read[r][i].metaType() == driver[r][i].metaType(),
                             qPrintable(where + u' ' + read[r][i].metaType().name() + u' ' + driver[r][i].metaType().name()));
                    QVERIFY2(read[r][i].isNull() == driver[r][i].isNull(), qPrintable(where));
                    const bool bothNaN = read[r][i].typeId() == QMetaType::Double && qIsNaN(read[r][i].toDouble()) &&
                                         qIsNaN(driver[r][i].toDouble());
                    QVERIFY2(bothNaN || read[r][i] == driver[r][i],
                             qPrintable(where + u' ' + read[r][i].toString() + u' ' + driver[r][i].toString()));
                }
            }
            }
        }
        QCOMPARE(
            c->open(QStringLiteral("SELECT t FROM pulmo_test_values WHERE k = 3")).rows().first().first().toString(),
            QStringLiteral("\u00c1\u00c9\u00cd \u00f1 \u4e2d\u6587 \U0001f600"));
    }

    // On the server a statement the connection runs again is prepared on its session once, under a name of
    // its own, and run by that name: parsed once, and planned once where the server keeps a plan for any
    // values. One run alone prepares nothing. A session that lost the prepared statements (let go of by a
    // DEALLOCATE) gets them made again, the statement answering meanwhile; inside a transaction the
    // failure is the transaction's, and the statement works again after the rollback.
    void statementsPreparedOnceOnTheServer() {
        if (!testsupport::Fixture::onServer())
            QSKIP("the embedded engine keeps its prepared statements in the program (statementRunAgain)");
        auto c = fresh(QStringLiteral("prepared"));
        c->executeScript(QStringLiteral("CREATE TABLE pulmo_test_prepared (k INTEGER PRIMARY KEY, t TEXT)"));
        c->execute(QStringLiteral("INSERT INTO pulmo_test_prepared (k, t) VALUES (1, 'one'), (2, 'two')"));
        const QString byKey = QStringLiteral("SELECT t FROM pulmo_test_prepared WHERE k = ?");
        const QString prepared = QStringLiteral("SELECT COALESCE(SUM(generic_plans), -1), COALESCE(SUM(custom_plans), -1), "
                                                "COUNT(*) FROM pg_prepared_statements WHERE statement LIKE ?");
        const QVariantList ofByKey{QStringLiteral("%FROM pulmo_test_prepared WHERE k = $1")};
        const auto plans = [&] {
            const db::Recordset rs = c->open(prepared, ofByKey);
            return std::tuple{rs.rows()[0][0].toInt(), rs.rows()[0][1].toInt(), rs.rows()[0][2].toInt()};
        };
        QCOMPARE(c->scalar(byKey, {1}).toString(), QStringLiteral("one"));
        QCOMPARE(std::get<2>(plans()), 0);
        for (int run = 2; run <= 10; ++run)
            QCOMPARE(c->scalar(byKey, {run % 2 + 1}).toString(), run % 2 ? QStringLiteral("two") : QStringLiteral("one"));
        // Nine runs by its name: five planned for their values, then the plan for any values, kept.
        auto [generic, custom, count] = plans();
        QCOMPARE(count, 1);
        QCOMPARE(custom, 5);
        QCOMPARE(generic, 4);

        c->executeScript(QStringLiteral("DEALLOCATE ALL"), db::Connection::Translation::None);
        QCOMPARE(c->scalar(byKey, {2}).toString(), QStringLiteral("two"));
        QCOMPARE(c->scalar(byKey, {1}).toString(), QStringLiteral("one"));
        QCOMPARE(std::get<2>(plans()), 1);

        c->executeScript(QStringLiteral("DEALLOCATE ALL"), db::Connection::Translation::None);
        {
            db::Transaction tx(*c);
            QVERIFY_THROWS_EXCEPTION(db::DbError, c->scalar(byKey, {1}));
        }
        QCOMPARE(c->scalar(byKey, {1}).toString(), QStringLiteral("one"));
        QCOMPARE(c->scalar(byKey, {2}).toString(), QStringLiteral("two"));
        QCOMPARE(std::get<2>(plans()), 1);
        // A statement made inside a transaction that is rolled back stays the session's.
        const QString byText = QStringLiteral("SELECT k FROM pulmo_test_prepared WHERE t = ?");
        {
            db::Transaction tx(*c);
            QCOMPARE(c->scalar(byText, {QStringLiteral("one")}).toInt(), 1);
            QCOMPARE(c->scalar(byText, {QStringLiteral("two")}).toInt(), 2);
        }
        QCOMPARE(c->scalar(byText, {QStringLiteral("two")}).toInt(), 2);
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE ?"),
                           {QStringLiteral("%WHERE t = $1")})
                     .toInt(),
                 1);
        // A table read whole that gains a column after its statement was prepared: the statement answers
        // with the column, prepared anew.
        const QString whole = QStringLiteral("SELECT * FROM pulmo_test_prepared WHERE k = ?");
        QCOMPARE(c->open(whole, {1}).columns().size(), 2);
        QCOMPARE(c->open(whole, {1}).columns().size(), 2);
        c->executeScript(QStringLiteral("ALTER TABLE pulmo_test_prepared ADD COLUMN added TEXT DEFAULT 'new'"),
                         db::Connection::Translation::None);
        const db::Recordset grown = c->open(whole, {1});
        QCOMPARE(grown.columns().size(), 3);
        QCOMPARE(grown.rows()[0][2].toString(), QStringLiteral("new"));
        QCOMPARE(c->open(whole, {2}).rows()[0][1].toString(), QStringLiteral("two"));
        // A statement given the range of a prefix (a search by the start of a name) is prepared like any
        // other (the searches are written so that one plan serves a common name and a rare one), and answers
        // for each prefix what it answers unprepared.
        const QString byPrefix = QStringLiteral("SELECT COUNT(*) FROM pulmo_test_prepared WHERE t >= ? AND t < ?");
        const QString highest = QString::fromUcs4(U"\U0010FFFF");
        for (const auto& [prefix, found] : {std::pair{QStringLiteral("o"), 1}, std::pair{QStringLiteral("t"), 1},
                                            std::pair{QStringLiteral("x"), 0}, std::pair{QStringLiteral("on"), 1},
                                            std::pair{QString(""), 2}, std::pair{QStringLiteral("tw"), 1},
                                            std::pair{QStringLiteral("two!"), 0}})
            QCOMPARE(c->scalar(byPrefix, {prefix, prefix + highest}).toInt(), found);
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE ?"),
                           {QStringLiteral("%WHERE t >= $1 AND t < $2")})
                     .toInt(),
                 1);
    }

    // Values written through the connection are stored as the driver stores them: a null text, date or
    // nothing at all is a null, an empty text is empty, numbers keep their value and a yes is 1.
    void valuesWrittenAsTheDriverWritesThem() {
        auto c = fresh(QStringLiteral("written"));
        c->executeScript(QStringLiteral("CREATE TABLE pulmo_test_written (k INTEGER, t TEXT, r REAL, i INTEGER)"));
        const QList<QVariantList> given{{QString(), 0.1, true},
                                        {QString(""), 1450.25, false},
                                        {QVariant(), 1e-300, Q_INT64_C(-9007199254740993)},
                                        {QDate(), QVariant(), 7},
                                        {QDate(2026, 3, 16), -0.5, QVariant(QMetaType::fromType<int>())},
                                        {QStringLiteral("O'NEIL \u00f1 \U0001f600"), 2.0, 0}};
        const QString insert = QStringLiteral("INSERT INTO pulmo_test_written (k, t, r, i) VALUES (?, ?, ?, ?)");
        for (qsizetype n = 0; n < given.size(); ++n) {
            c->execute(insert, QVariantList{2 * n} + given[n]);
            QSqlQuery q(c->sqlDatabase());
            QVERIFY(q.prepare(c->dialect().translate(insert)));
            for (const QVariant& v : QVariantList{2 * n + 1} + given[n])
                q.addBindValue(c->dialect().bindValue(v));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        QSqlQuery q(c->sqlDatabase());
        QVERIFY(q.exec(c->dialect().translate(
            QStringLiteral("SELECT k, CASE WHEN t IS NULL THEN 'null' ELSE CONCAT('[', t, ']') END, "
                           "CASE WHEN r IS NULL THEN 'null' ELSE CAST(r AS TEXT) END, "
                           "CASE WHEN i IS NULL THEN 'null' ELSE CAST(i AS TEXT) END FROM pulmo_test_written ORDER BY k"))));
        QList<QStringList> stored;
        while (q.next())
            stored << QStringList{q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
        QCOMPARE(stored.size(), 2 * given.size());
        for (qsizetype n = 0; n < given.size(); ++n)
            QCOMPARE(stored[2 * n], stored[2 * n + 1]);
        QCOMPARE(stored[0][0], QStringLiteral("null"));
        QCOMPARE(stored[2][0], QStringLiteral("[]"));
        QCOMPARE(stored[4][0], QStringLiteral("null"));
        QCOMPARE(stored[6][0], QStringLiteral("null"));
        QCOMPARE(stored[0][2], QStringLiteral("1"));
        QCOMPARE(stored[4][2], QStringLiteral("-9007199254740993"));
        QCOMPARE(stored[8][0], QStringLiteral("[2026-03-16]"));
    }

    // A server function of the embedded engine that fails part way through a statement's rows fails the
    // statement in the function's words; the statement then runs again.
    void functionFailingPartWayFailsTheStatement() {
        auto c = fresh(QStringLiteral("failing"));
        if (c->dialect().engine() != db::Engine::Sqlite)
            QSKIP("the server keeps its own functions");
        db::registerServerFunction(
            {QStringLiteral("pulmo_test_refuse"), 1, false, [](db::Connection&, const QVariantList& a) -> QVariant {
                 if (a.value(0).toInt() == 3)
                     throw db::DbError(QStringLiteral("three is refused"));
                 return a.value(0);
             }});
        auto failing = m_databases.back().open(); // opened after the function was registered
        const QString sql = QStringLiteral("SELECT pulmo_test_refuse(n + ?) AS v FROM (SELECT 1 AS n UNION ALL "
                                           "SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) x ORDER BY n");
        for (int round = 0; round < 2; ++round) {
            try {
                failing->open(sql, {0});
                QFAIL("read");
            } catch (const db::DbError& e) {
                QCOMPARE(e.message(), QStringLiteral("three is refused"));
            }
            QCOMPARE(failing->open(sql, {10}).rows(),
                     (QList<QVariantList>{{qlonglong(11)}, {qlonglong(12)}, {qlonglong(13)}, {qlonglong(14)}}));
        }
    }

    // A server function of the embedded engine that runs, while its statement is still reading, a
    // statement of the same text (here itself, three deep) gets a statement of its own.
    void statementRunInsideItself() {
        auto c = fresh(QStringLiteral("nested"));
        if (c->dialect().engine() != db::Engine::Sqlite)
            QSKIP("the server keeps its own functions");
        const QString sql = QStringLiteral("SELECT pulmo_test_depth(?) + 1");
        db::registerServerFunction({QStringLiteral("pulmo_test_depth"), 1, false,
                                    [sql](db::Connection& on, const QVariantList& a) -> QVariant {
                                        const int n = a.value(0).toInt();
                                        return n <= 0 ? 0 : on.scalar(sql, {n - 1}).toInt();
                                    }});
        auto nested = m_databases.back().open(); // opened after the function was registered
        QCOMPARE(nested->scalar(sql, {3}).toInt(), 4);
        QCOMPARE(nested->scalar(sql, {0}).toInt(), 1);
    }

    // The embedded file's log is copied back and started again from its beginning even while another
    // workstation keeps reading (SQLite's own copy never starts it again then, and the log grew with every
    // save). Each save here adds about twenty pages while the reader keeps a transaction open most of the
    // time: the log stays near its 4,000 pages (16 MiB), where without starting again it reached 36 to 73 MB.
    void logStartsAgainWhileAnotherWorkstationReads() {
        const testsupport::Fixture::Database& database = m_databases.emplace_back();
        auto writer = database.open();
        if (writer->dialect().engine() != db::Engine::Sqlite)
            QSKIP("the server keeps its own log");
        std::atomic<bool> done = false;
        std::atomic<int> reads = 0;
        QThread* reader = QThread::create([&database, &done, &reads] {
            auto c = database.open();
            while (!done) {
                c->executeScript(QStringLiteral("BEGIN; SELECT COUNT(*) FROM PATIENT_DATA..tbLastWalkInNum;"));
                QThread::usleep(2000);
                c->executeScript(QStringLiteral("COMMIT"), db::Connection::Translation::None);
                ++reads;
            }
        });
        reader->start();
        QTRY_VERIFY_WITH_TIMEOUT(reads > 0, 30000);
        const QString text(80000, u'x');
        for (int i = 1; i <= 800; ++i) {
            db::Transaction tx(*writer);
            writer->execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbLastWalkInNum (ID, lastopd, transnum) "
                                           "VALUES (?, ?, ?)"),
                            {i, text, QString::number(i)});
            tx.commit();
        }
        done = true;
        QVERIFY(reader->wait(60000));
        delete reader;
        QCOMPARE(writer->scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbLastWalkInNum")).toInt(), 800);
        const qint64 log = QFileInfo(writer->file() + QStringLiteral("-wal")).size();
        QVERIFY2(log < 24 * 1024 * 1024, qPrintable(QStringLiteral("the log holds %1 bytes").arg(log)));
    }

    // A save the window says is saved is on the disk: every connection the program and its tools open on
    // the embedded file commits with the engine's full sync (its log synced at each commit), never the
    // lighter sync whose last commits a power cut may take back. The log-in's hospital, a component's own
    // connection opened by its first statement, a new hospital the database tool makes; each writes a row
    // and reads the setting back on the connection it has.
    void embeddedCommitsAreSynced_data() {
        QTest::addColumn<QString>("road");
        QTest::newRow("the hospital the log-in opens") << "hospital";
        QTest::newRow("a component's connection, opened by its first statement") << "component";
        QTest::newRow("a new hospital made by the database tool") << "tool";
    }
    void embeddedCommitsAreSynced() {
        if (testsupport::Fixture::onServer())
            QSKIP("the server syncs its commits by its own settings");
        QFETCH(QString, road);
        const testsupport::Fixture::Database& database = m_databases.emplace_back();
        std::shared_ptr<db::Connection> c;
        if (road == u"hospital")
            c = database.open();
        else if (road == u"component")
            c = db::Connection::openConnectionString(
                QStringLiteral("Data Source=") + hospitaldb::databaseFile(database.location()),
                db::Connection::Opening::AtFirstStatement);
        else
            c = hospitaldb::createEmpty(m_dir.filePath(QStringLiteral("tool-%1.db").arg(QTest::currentDataTag())));
        db::Transaction tx(*c);
        c->call(QStringLiteral("Clinical_Area..spSaveUserLogs"),
                {QStringLiteral("PA"), QStringLiteral("1"), QStringLiteral("synced")});
        tx.commit();
        QCOMPARE(c->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        QCOMPARE(c->scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
    }

    // A report's first reading in a session takes the file's pages as the system holds them, not copied one
    // by one into the connection's own cache: every connection the program and its tools open on the
    // embedded file in a local folder maps the whole file for its reads.
    void embeddedFileReadThroughItsMapping_data() { embeddedCommitsAreSynced_data(); }
    void embeddedFileReadThroughItsMapping() {
        if (testsupport::Fixture::onServer())
            QSKIP("the server reads its own files");
        QFETCH(QString, road);
        const testsupport::Fixture::Database& database = m_databases.emplace_back();
        std::shared_ptr<db::Connection> c;
        QString file = hospitaldb::databaseFile(database.location());
        if (road == u"hospital") {
            c = database.open();
        } else if (road == u"component") {
            c = db::Connection::openConnectionString(QStringLiteral("Data Source=") + file,
                                                     db::Connection::Opening::AtFirstStatement);
        } else {
            file = m_dir.filePath(QStringLiteral("mapped-%1.db").arg(QTest::currentDataTag()));
            c = hospitaldb::createEmpty(file);
        }
        QVERIFY(c->scalar(QStringLiteral("SELECT COUNT(*) FROM PASSWORD..tbPasswordMaster")).toInt() >= 0);
        const qint64 mapped = c->scalar(QStringLiteral("PRAGMA mmap_size")).toLongLong();
        QVERIFY2(mapped >= QFileInfo(file).size() && mapped > 0,
                 qPrintable(QStringLiteral("%1 bytes mapped of a file of %2").arg(mapped).arg(QFileInfo(file).size())));
    }

    void failedTransactionLeavesNothing() {
        auto c = fresh(QStringLiteral("tx"));
        try {
            db::Transaction tx(*c);
            c->call(QStringLiteral("Clinical_Area..spSaveUserLogs"),
                    {QStringLiteral("PA"), QStringLiteral("1"), QStringLiteral("first")});
            c->call(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
                    {QStringLiteral("1"), QStringLiteral("PA"), QStringLiteral("X 1")});
            c->execute(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
            tx.commit();
            QFAIL("the statement should have failed");
        } catch (const db::DbError&) {
        }
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Clinical_Area..tbPulmoUserLogs")).toInt(), 0);
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate")).toInt(), 0);
        QCOMPARE(c->transactionDepth(), 0);
    }

    // A statement that fails inside a transaction and is passed over: on the embedded engine the rest of the
    // transaction commits; a server has undone the whole transaction, and the commit says so instead of
    // reporting a save that did not happen.
    void failedStatementInsideATransactionIsNeverASave() {
        auto c = fresh(QStringLiteral("passedover"));
        db::Transaction tx(*c);
        c->call(QStringLiteral("Clinical_Area..spSaveUserLogs"),
                {QStringLiteral("PA"), QStringLiteral("1"), QStringLiteral("first")});
        QVERIFY_THROWS_EXCEPTION(db::DbError, c->execute(QStringLiteral("INSERT INTO no_such_table VALUES (1)")));
        if (!testsupport::Fixture::onServer()) {
            tx.commit();
            QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Clinical_Area..tbPulmoUserLogs")).toInt(), 1);
            return;
        }
        QVERIFY_THROWS_EXCEPTION(db::DbError, tx.commit());
        QCOMPARE(c->transactionDepth(), 0);
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Clinical_Area..tbPulmoUserLogs")).toInt(), 0);
    }

    // Writes whose answers are not waited for (the rows of a save) go out with the connection's next
    // statement that is: the server runs them first and in order, so that statement reads what they wrote,
    // and another workstation finds their rows held only from then on. One that fails fails that statement
    // with its own words and text, and nothing of the transaction stays; a rollback drops them unsent; one
    // that waits for another workstation's row is said on the status line as any statement's wait. The
    // embedded engine runs each at once.
    void writesSentAheadGoWithTheNextStatement() {
        const bool server = testsupport::Fixture::onServer();
        const testsupport::Fixture::Database& database = m_databases.emplace_back();
        auto c = database.open();
        auto other = database.open();
        c->executeScript(QStringLiteral("CREATE TABLE pulmo_test_ahead (k INTEGER PRIMARY KEY, t TEXT)"));
        c->execute(QStringLiteral("INSERT INTO pulmo_test_ahead (k, t) VALUES (1, 'one')"));
        const QString insert = QStringLiteral("INSERT INTO pulmo_test_ahead (k, t) VALUES (?, ?)");
        const QString rename = QStringLiteral("UPDATE pulmo_test_ahead SET t = ? WHERE k = ?");
        const QString count = QStringLiteral("SELECT COUNT(*) FROM pulmo_test_ahead");
        const QString textOf = QStringLiteral("SELECT t FROM pulmo_test_ahead WHERE k = ?");
        {
            db::Transaction tx(*c);
            const db::WritesSentAhead ahead(*c);
            c->executeUnawaited(insert, {2, QStringLiteral("two")});
            c->executeUnawaited(rename, {QStringLiteral("uno"), 1});
            if (server) {
                db::Transaction otherTx(*other);
                QCOMPARE(other->scalar(textOf + QStringLiteral(" FOR UPDATE NOWAIT"), {1}).toString(),
                         QStringLiteral("one"));
            }
            QCOMPARE(c->scalar(count).toInt(), 2);
            QCOMPARE(c->scalar(textOf, {1}).toString(), QStringLiteral("uno"));
            c->executeUnawaited(insert, {3, QStringLiteral("three")});
            tx.commit();
        }
        QCOMPARE(other->scalar(count).toInt(), 3);
        QCOMPARE(other->scalar(textOf, {3}).toString(), QStringLiteral("three"));

        // The second of three held writes takes a key already taken: at the next read, or at the COMMIT; or
        // the statement that goes with them takes it.
        enum class Failing { HeldAtRead, HeldAtCommit, Awaited };
        for (const Failing failing : {Failing::HeldAtRead, Failing::HeldAtCommit, Failing::Awaited}) {
            try {
                db::Transaction tx(*c);
                const db::WritesSentAhead ahead(*c);
                c->executeUnawaited(insert, {4, QStringLiteral("four")});
                if (failing == Failing::Awaited) {
                    c->executeUnawaited(insert, {5, QStringLiteral("five")});
                    c->execute(insert, {1, QStringLiteral("again")});
                }
                c->executeUnawaited(insert, {1, QStringLiteral("again")});
                c->executeUnawaited(insert, {5, QStringLiteral("five")});
                if (failing == Failing::HeldAtCommit)
                    tx.commit();
                else
                    c->scalar(count);
                QFAIL("the held write should have failed");
            } catch (const db::DbError& e) {
                QCOMPARE(e.kind(), db::DbError::Kind::Statement);
                QCOMPARE(e.statement(), insert);
                QVERIFY2(e.message().contains(server ? QStringLiteral("duplicate key") : QStringLiteral("UNIQUE")),
                         qPrintable(e.message()));
            }
            QCOMPARE(c->transactionDepth(), 0);
            QCOMPARE(c->scalar(count).toInt(), 3);
        }
        {
            db::Transaction tx(*c);
            const db::WritesSentAhead ahead(*c);
            c->executeUnawaited(insert, {6, QStringLiteral("six")});
        }
        QCOMPARE(other->scalar(count).toInt(), 3);
        if (server)
            QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE ?"),
                               {QStringLiteral("%INTO pulmo_test_ahead (k, t) VALUES ($1, $2)")})
                         .toInt(),
                     1);

        // Another workstation holds row 2 (on the embedded engine, the file) until the wait is said.
        std::optional<db::Transaction> hold;
        hold.emplace(*other);
        other->execute(rename, {QStringLiteral("two"), 2});
        QStringList said;
        const QString waiting = db::waitingStatus(server, 1);
        forms::setStatusListener([&](const QString& text, int) {
            said << text;
            if (text == waiting)
                hold.reset();
        });
        {
            db::Transaction tx(*c);
            const db::WritesSentAhead ahead(*c);
            c->executeUnawaited(rename, {QStringLiteral("dos"), 2});
            tx.commit();
        }
        forms::setStatusListener({});
        QVERIFY2(said.contains(waiting), qPrintable(said.join(QStringLiteral(" | "))));
        QVERIFY(!hold);
        QCOMPARE(other->scalar(textOf, {2}).toString(), QStringLiteral("dos"));
    }

    // A read planned for its values answers as any read, run after run; on the server it is planned for the
    // values it is given at every run, also past the fifth run by its prepared name (where the server would
    // otherwise keep a plan for any values), and the setting that has it so ends with the read: outside a
    // transaction with its answer, inside one with the transaction. Writes held for the next exchange go
    // before it. A read that fails fails in its own words and leaves no setting behind.
    void readPlannedForTheValues() {
        const bool server = testsupport::Fixture::onServer();
        auto c = fresh(QStringLiteral("planned"));
        c->executeScript(QStringLiteral("CREATE TABLE pulmo_test_planned (k INTEGER PRIMARY KEY, t TEXT)"));
        c->execute(QStringLiteral("INSERT INTO pulmo_test_planned (k, t) VALUES (1, 'one'), (2, 'two')"));
        const QString byKey = QStringLiteral("SELECT t FROM pulmo_test_planned WHERE k >= ? ORDER BY k");
        const QString setting = QStringLiteral("SELECT current_setting('plan_cache_mode')");
        QStringList traced;
        c->setTrace([&](const QString& sql, const QVariantList&) { traced << sql; });
        for (int run = 1; run <= 8; ++run) {
            const int from = run % 2 + 1;
            const db::Recordset rs = c->openPlannedForTheValues(byKey, {from});
            QCOMPARE(rs.columns(), QStringList{QStringLiteral("t")});
            QCOMPARE(rs.rows(), from == 1 ? (QList<QVariantList>{{QStringLiteral("one")}, {QStringLiteral("two")}})
                                          : (QList<QVariantList>{{QStringLiteral("two")}}));
            if (server)
                QCOMPARE(c->scalar(setting).toString(), QStringLiteral("auto"));
        }
        c->setTrace({});
        if (server) {
            // The setting is heard just before each run of the read (the query-plan test counts on it).
            QCOMPARE(traced.size(), 8 * 3);
            for (int run = 0; run < 8; ++run) {
                QVERIFY2(traced[3 * run].contains(QStringLiteral("'plan_cache_mode', 'force_custom_plan'")),
                         qPrintable(traced[3 * run]));
                QVERIFY2(traced[3 * run + 1].contains(QStringLiteral("pulmo_test_planned")),
                         qPrintable(traced[3 * run + 1]));
            }
            // Seven runs by its prepared name, each planned for its values.
            const db::Recordset plans =
                c->open(QStringLiteral("SELECT COUNT(*), SUM(generic_plans), SUM(custom_plans) FROM "
                                       "pg_prepared_statements WHERE statement LIKE ?"),
                        {QStringLiteral("%FROM pulmo_test_planned WHERE k >= $1 ORDER BY k")});
            QCOMPARE(plans.rows().first(), (QVariantList{qlonglong(1), 0.0, 7.0}));
        }

        const QString insert = QStringLiteral("INSERT INTO pulmo_test_planned (k, t) VALUES (?, ?)");
        {
            db::Transaction tx(*c);
            const db::WritesSentAhead ahead(*c);
            c->executeUnawaited(insert, {3, QStringLiteral("three")});
            QCOMPARE(c->openPlannedForTheValues(byKey, {3}).rows(), QList<QVariantList>{{QStringLiteral("three")}});
            if (server)
                QCOMPARE(c->scalar(setting).toString(), QStringLiteral("force_custom_plan"));
            tx.commit();
        }
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM pulmo_test_planned")).toInt(), 3);
        if (!server)
            return;
        QCOMPARE(c->scalar(setting).toString(), QStringLiteral("auto"));

        const QString failing = QStringLiteral("SELECT CAST(t AS integer) FROM pulmo_test_planned WHERE k = ?");
        for (int run = 0; run < 2; ++run) {
            try {
                c->openPlannedForTheValues(failing, {1});
                QFAIL("the read should have failed");
            } catch (const db::DbError& e) {
                QCOMPARE(e.statement(), failing);
                QVERIFY2(e.message().contains(QStringLiteral("invalid input syntax")), qPrintable(e.message()));
            }
            QCOMPARE(c->transactionDepth(), 0);
            QCOMPARE(c->scalar(setting).toString(), QStringLiteral("auto"));
        }
        QCOMPARE(c->openPlannedForTheValues(byKey, {2}).rows().size(), 2);
    }

    // A statement whose rows are read after a later exchange (a draw sent with the COMMIT): on the server,
    // held as the writes are and answered with that exchange, its rows read what the writes before it wrote;
    // a write before it that fails leaves it unanswered, as does a rollback. The embedded engine answers it
    // at once.
    void rowsSentAheadAreThereAfterTheExchange() {
        const bool server = testsupport::Fixture::onServer();
        const testsupport::Fixture::Database& database = m_databases.emplace_back();
        auto c = database.open();
        c->executeScript(QStringLiteral("CREATE TABLE pulmo_test_rows_ahead (k INTEGER PRIMARY KEY, t TEXT)"));
        const QString insert = QStringLiteral("INSERT INTO pulmo_test_rows_ahead (k, t) VALUES (?, ?)");
        const QString texts = QStringLiteral("SELECT t FROM pulmo_test_rows_ahead WHERE k >= ? ORDER BY k");
        const auto textsOf = [](const db::Connection::RowsAhead& rows) {
            QStringList out;
            for (const QVariantList& row : rows.rows().rows())
                out << row.value(0).toString();
            return out;
        };
        std::shared_ptr<const db::Connection::RowsAhead> rows;
        {
            db::Transaction tx(*c);
            const db::WritesSentAhead ahead(*c);
            c->executeUnawaited(insert, {1, QStringLiteral("one")});
            rows = c->openUnawaited(texts, {1});
            QCOMPARE(rows->answered(), !server);
            c->executeUnawaited(insert, {2, QStringLiteral("two")});
            tx.commit();
        }
        QVERIFY(rows->answered());
        QCOMPARE(textsOf(*rows), QStringList{QStringLiteral("one")});

        // A write before it fails (a key taken), or the transaction is rolled back before any exchange.
        for (const bool failing : {true, false}) {
            try {
                db::Transaction tx(*c);
                const db::WritesSentAhead ahead(*c);
                if (failing)
                    c->executeUnawaited(insert, {1, QStringLiteral("again")});
                rows = c->openUnawaited(texts, {1});
                if (failing)
                    tx.commit();
            } catch (const db::DbError& e) {
                QVERIFY(failing);
                QCOMPARE(e.statement(), insert);
            }
            QCOMPARE(rows->answered(), !server);
            QCOMPARE(c->transactionDepth(), 0);
        }
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM pulmo_test_rows_ahead")).toInt(), 2);
    }

    // Clients' sessions of this test's server database (on SQLite: none to count); the server's autovacuum
    // workers are left out, as they come and go of their own accord.
    static int sessionsOf(db::Connection& c) {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                       "AND backend_type = 'client backend'"))
            .toInt();
    }

    // A connection whose opening waits for its first statement makes no session and touches no file until
    // then; its first statement opens it and reads what another connection stored.
    void openedByItsFirstStatement() {
        auto c = fresh(QStringLiteral("later"));
        c->call(QStringLiteral("Clinical_Area..spSaveUserLogs"),
                {QStringLiteral("PA"), QStringLiteral("1"), QStringLiteral("stored before")});
        const bool server = testsupport::Fixture::onServer();
        const int sessions = server ? sessionsOf(*c) : 0;
        const QString file = c->file();
        const QString wal = file + QStringLiteral("-wal");
        if (!server) {
            c.reset(); // the last connection's close folds the log into the file and removes it
            QVERIFY(!QFileInfo::exists(wal));
        }
        auto later = db::Connection::openConnectionString(server ? file : QStringLiteral("Data Source=") + file,
                                                          db::Connection::Opening::AtFirstStatement);
        QVERIFY(later->isOpen());
        if (server)
            QCOMPARE(sessionsOf(*c), sessions);
        else
            QVERIFY(!QFileInfo::exists(wal));
        QCOMPARE(later->scalar(QStringLiteral("SELECT Remarks FROM Clinical_Area..tbPulmoUserLogs")).toString(),
                 QStringLiteral("stored before"));
        if (server)
            QCOMPARE(sessionsOf(*c), sessions + 1);
        else
            QVERIFY(QFileInfo::exists(wal));
        // Its statements go on as any connection's do, transactions too.
        db::Transaction tx(*later);
        later->call(QStringLiteral("Clinical_Area..spSaveUserLogs"),
                    {QStringLiteral("PA"), QStringLiteral("1"), QStringLiteral("stored after")});
        tx.commit();
        auto reader = server ? c : db::Connection::openSqlite(file);
        QCOMPARE(reader->scalar(QStringLiteral("SELECT COUNT(*) FROM Clinical_Area..tbPulmoUserLogs")).toInt(), 2);
    }

    // A database that cannot be opened yet fails the connection's first statement, not its making; the
    // next statement tries again and works once the database is there.
    void firstOpeningThatFailsIsTriedAgain() {
        const bool server = testsupport::Fixture::onServer();
        auto c = fresh(QStringLiteral("notyet"));
        QString location;
        QString absent;
        if (server) {
            absent = QStringLiteral("pulmo_test_%1_notyet").arg(QCoreApplication::applicationPid());
            QUrl address(c->file());
            address.setPath(u'/' + absent);
            location = address.toString();
            c->executeScript(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(absent),
                             db::Connection::Translation::None);
        } else {
            absent = m_dir.filePath(QStringLiteral("notyet"));
            location = QStringLiteral("Data Source=") + absent + QStringLiteral("/hospital.db");
        }
        auto later = db::Connection::openConnectionString(location, db::Connection::Opening::AtFirstStatement);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                later->scalar(QStringLiteral("SELECT 1"));
                QFAIL("a statement ran on a database that is not there");
            } catch (const db::DbError& e) {
                QVERIFY2(e.message().startsWith(QStringLiteral("Cannot open the hospital database")),
                         qPrintable(e.message()));
                QCOMPARE(e.statement(), QStringLiteral("SELECT 1"));
            }
        }
        if (server)
            c->executeScript(QStringLiteral("CREATE DATABASE %1").arg(absent), db::Connection::Translation::None);
        else
            QVERIFY(QDir().mkpath(absent));
        QCOMPARE(later->scalar(QStringLiteral("SELECT 2")).toInt(), 2);
        later.reset();
        if (server)
            c->executeScript(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(absent),
                             db::Connection::Translation::None);
    }

    void nestedTransactions() {
        auto c = fresh(QStringLiteral("nested"));
        db::Transaction outer(*c);
        c->call(QStringLiteral("Clinical_Area..spSaveUserLogs"),
                {QStringLiteral("PA"), QStringLiteral("1"), QStringLiteral("kept")});
        {
            db::Transaction inner(*c);
            c->call(QStringLiteral("Clinical_Area..spSaveUserLogs"),
                    {QStringLiteral("PA"), QStringLiteral("1"), QStringLiteral("dropped")});
        }
        outer.commit();
        QCOMPARE(c->scalar(QStringLiteral("SELECT MIN(Remarks) FROM Clinical_Area..tbPulmoUserLogs")).toString(),
                 QStringLiteral("kept"));
    }

    void writeProcedureFailsPartWay_data() {
        QTest::addColumn<bool>("joined");
        QTest::newRow("in a savepoint of its own") << false;
        QTest::newRow("joined to the caller's transaction") << true;
    }

    // A procedure that writes runs in a savepoint of its own: one that fails part-way leaves nothing and the
    // caller's transaction goes on. Inside ProceduresJoinTransaction it is a plain part of the caller's
    // transaction: what it wrote before failing stays there until the caller ends the transaction, which
    // undoes it with everything else.
    void writeProcedureFailsPartWay() {
        QFETCH(bool, joined);
        db::registerProcedure({"CLINICAL_AREA..sp_test_WritesThenFails",
                               {0},
                               db::Access::Writes,
                               [](db::Connection& c, const QVariantList&) -> db::Recordset {
                                   c.execute(QStringLiteral("INSERT INTO Clinical_Area..tbPulmoUserLogs (DeptID, "
                                                            "EmployeeID, Remarks) VALUES ('PA', '1', 'procedure')"));
                                   throw db::DbError(QStringLiteral("stopped part-way"));
                               }});
        auto c = fresh(QStringLiteral("partway"));
        const auto rows = [&c] {
            return c->scalar(QStringLiteral("SELECT COUNT(*) FROM Clinical_Area..tbPulmoUserLogs")).toInt();
        };
        {
            db::Transaction tx(*c);
            c->call(QStringLiteral("Clinical_Area..spSaveUserLogs"),
                    {QStringLiteral("PA"), QStringLiteral("1"), QStringLiteral("before")});
            std::optional<db::ProceduresJoinTransaction> join;
            if (joined)
                join.emplace(*c);
            QVERIFY_THROWS_EXCEPTION(db::DbError, c->call(QStringLiteral("CLINICAL_AREA..sp_test_WritesThenFails")));
            if (!joined) {
                tx.commit();
                QCOMPARE(rows(), 1);
                return;
            }
            // A server has failed the whole transaction already; the embedded engine still holds both rows.
            if (!testsupport::Fixture::onServer())
                QCOMPARE(rows(), 2);
        }
        QCOMPARE(c->transactionDepth(), 0);
        QCOMPARE(rows(), 0);
    }

    // A procedure without a way of its own to take many value lists is called once a list, in order, as one
    // step: a call that fails leaves nothing of the earlier ones, and a list of the wrong length is refused
    // before any runs.
    void procedureCalledForEachList() {
        db::registerProcedure({"CLINICAL_AREA..sp_test_LogUnlessEmpty",
                               {1},
                               db::Access::Writes,
                               [](db::Connection& c, const QVariantList& a) -> db::Recordset {
                                   if (a.value(0).toString().isEmpty())
                                       throw db::DbError(QStringLiteral("an empty remark"));
                                   c.execute(QStringLiteral("INSERT INTO Clinical_Area..tbPulmoUserLogs (DeptID, "
                                                            "EmployeeID, Remarks) VALUES ('PA', '1', ?)"),
                                             {a.value(0)});
                                   return db::Recordset();
                               }});
        auto c = fresh(QStringLiteral("foreach"));
        const QString procedure = QStringLiteral("clinical_area.dbo.sp_test_LogUnlessEmpty");
        // Its kind is known by any spelling of its name (the benchmark runs a reading one outside a
        // transaction, as the program does).
        QCOMPARE(db::procedureAccess(procedure), std::optional<db::Access>(db::Access::Writes));
        QCOMPARE(db::procedureAccess(QStringLiteral("Clinical_Area..spSaveUserLogs")),
                 std::optional<db::Access>(db::Access::Writes));
        QCOMPARE(db::procedureAccess(QStringLiteral("Clinical_Area..sp_pulmoGetResultsEntry")),
                 std::optional<db::Access>(db::Access::Reads));
        QCOMPARE(db::procedureAccess(QStringLiteral("CLINICAL_AREA..sp_test_NoSuchProcedure")), std::nullopt);
        const auto remarks = [&c] {
            QStringList out;
            const db::Recordset rs =
                c->open(QStringLiteral("SELECT Remarks FROM Clinical_Area..tbPulmoUserLogs ORDER BY LogID"));
            for (const QVariantList& row : rs.rows())
                out << row.value(0).toString();
            return out;
        };
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 db::callForEach(*c, procedure, {{QStringLiteral("a")}, {QStringLiteral("b"), 2}}));
        QVERIFY_THROWS_EXCEPTION(
            db::DbError, db::callForEach(*c, procedure, {{QStringLiteral("a")}, {QString()}, {QStringLiteral("c")}}));
        QCOMPARE(c->transactionDepth(), 0);
        QCOMPARE(remarks(), QStringList());
        db::callForEach(*c, procedure, {{QStringLiteral("a")}, {QStringLiteral("b")}, {QStringLiteral("c")}});
        db::callForEach(*c, procedure, {});
        QCOMPARE(remarks(), QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 db::callForEach(*c, QStringLiteral("Clinical_Area..sp_no_such_thing"), {}));
    }

    void proceduresAndFunctions() {
        auto c = fresh(QStringLiteral("procs"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, c->call(QStringLiteral("Clinical_Area..sp_no_such_thing")));
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 c->call(QStringLiteral("Clinical_Area..spSaveUserLogs"), {QStringLiteral("PA")}));
        // Procedure names compare without regard to case and database spelling.
        c->call(QStringLiteral("clinical_area.dbo.SPSAVEUSERLOGS"),
                {QStringLiteral("PA"), QStringLiteral("1"), QStringLiteral("x")});
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM tbPulmoUserLogs")).toInt(), 1);
        ClockPin pin(QDateTime(QDate(2026, 5, 1), QTime(17, 1, 0)));
        QCOMPARE(c->scalar(QStringLiteral("SELECT getdate()")).toString(), QStringLiteral("2026-05-01 17:01:00"));
        QCOMPARE(c->scalar(QStringLiteral("SELECT GETDATE() AS Tdate")).toString(),
                 QStringLiteral("2026-05-01 17:01:00"));
    }

    // The clock a test pins is the one getdate() reads, whatever a transaction did with it: a moment pinned
    // and read inside a transaction that rolled back (whole, or to a save point) stays the moment read next,
    // never the one pinned before the transaction.
    void pinnedClockOutlivesARollback_data() {
        QTest::addColumn<bool>("toSavePoint");
        QTest::newRow("the transaction rolled back") << false;
        QTest::newRow("a save point rolled back") << true;
    }
    void pinnedClockOutlivesARollback() {
        QFETCH(bool, toSavePoint);
        auto c = fresh(QStringLiteral("clock"));
        const QString before = QStringLiteral("2026-05-01 17:01:00");
        const QString inside = QStringLiteral("2026-05-02 08:15:30");
        ClockPin pin(QDateTime::fromString(before, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        QCOMPARE(c->scalar(QStringLiteral("SELECT getdate()")).toString(), before);
        {
            db::Transaction outer(*c);
            {
                std::optional<db::Transaction> savePoint;
                if (toSavePoint)
                    savePoint.emplace(*c);
                Clock::pin(QDateTime::fromString(inside, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                QCOMPARE(c->scalar(QStringLiteral("SELECT getdate()")).toString(), inside);
            }
            if (toSavePoint) {
                QCOMPARE(c->scalar(QStringLiteral("SELECT getdate()")).toString(), inside);
                outer.commit();
            }
        }
        QCOMPARE(c->transactionDepth(), 0);
        QCOMPARE(c->scalar(QStringLiteral("SELECT getdate()")).toString(), inside);
        QCOMPARE(c->scalar(QStringLiteral("SELECT GETDATE() AS Tdate")).toString(), inside);
    }

    // A database of an older schema version is brought up to the current one in place on either engine:
    // a missing table, column and index come back, the rows stay; a newer one is refused untouched.
    void olderSchemaUpgradesInPlace() {
        const testsupport::Fixture::Database& database = m_databases.emplace_back();
        const bool server = testsupport::Fixture::onServer();
        const auto setVersion = [&](db::Connection& c, int version) {
            if (server)
                c.execute(QStringLiteral("UPDATE public.pulmo_schema SET version = ?"), {version});
            else
                c.executeScript(QStringLiteral("PRAGMA user_version = %1").arg(version));
        };
        {
            auto c = database.open();
            c->execute(QStringLiteral("INSERT INTO Clinical_Area..tbPulmoUserLogs (DeptID, EmployeeID, Remarks) "
                                      "VALUES ('PA', '1001', 'kept')"));
            c->executeScript(QStringLiteral("DROP TABLE CLINICAL_AREA..tbPulmoTherapist"));
            c->executeScript(QStringLiteral("DROP INDEX %1")
                                 .arg(server ? QStringLiteral("clinical_area.ixPulmoUserLogs_Date")
                                             : QStringLiteral("ixPulmoUserLogs_Date")),
                             db::Connection::Translation::None);
            c->executeScript(QStringLiteral("ALTER TABLE CLINICAL_AREA..tbPulmoUserLogs DROP COLUMN LogDate"));
            setVersion(*c, hospitaldb::schemaVersion() - 1);
        }
        auto c = database.open();
        QCOMPARE(c->scalar(QStringLiteral("SELECT Remarks FROM Clinical_Area..tbPulmoUserLogs")).toString(),
                 QStringLiteral("kept"));
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Clinical_Area..tbPulmoTherapist")).toInt(), 0);
        c->execute(QStringLiteral("UPDATE Clinical_Area..tbPulmoUserLogs SET LogDate = ?"), {QDate(2026, 3, 16)});
        QCOMPARE(c->scalar(QStringLiteral("SELECT LogDate FROM Clinical_Area..tbPulmoUserLogs")).toString(),
                 QStringLiteral("2026-03-16"));
        const QString indexCount = server ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = "
                                                           "'ixpulmouserlogs_date'")
                                          : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                                           "'ixPulmoUserLogs_Date'");
        QCOMPARE(c->scalar(indexCount).toInt(), 1);
        setVersion(*c, hospitaldb::schemaVersion() + 1);
        c.reset();
        QVERIFY_THROWS_EXCEPTION(db::DbError, database.open());
    }

    // A database that holds the hospital's tables without a schema version is no hospital of this program:
    // it is refused and left as it is, on either engine (the server's tables counted in its catalog).
    void tablesWithoutAVersionAreRefused() {
        const testsupport::Fixture::Database& database = m_databases.emplace_back();
        const bool server = testsupport::Fixture::onServer();
        {
            auto c = database.open();
            c->execute(QStringLiteral("INSERT INTO Clinical_Area..tbPulmoUserLogs (DeptID, EmployeeID, Remarks) "
                                      "VALUES ('PA', '1001', 'kept')"));
            if (server)
                c->execute(QStringLiteral("DELETE FROM public.pulmo_schema"));
            else
                c->executeScript(QStringLiteral("PRAGMA user_version = 0"));
        }
        QString refusal;
        try {
            database.open();
        } catch (const db::DbError& e) {
            refusal = e.message();
        }
        QVERIFY2(refusal.contains(QStringLiteral("holds tables but is no pulmo hospital database")), qPrintable(refusal));
        // Left as it was: the row stays, and still no version.
        auto c = server ? db::Connection::openPostgres(database.location())
                        : db::Connection::openSqlite(hospitaldb::databaseFile(database.location()));
        QCOMPARE(c->scalar(QStringLiteral("SELECT Remarks FROM Clinical_Area..tbPulmoUserLogs")).toString(),
                 QStringLiteral("kept"));
        QCOMPARE(c->scalar(server ? QStringLiteral("SELECT COUNT(*) FROM public.pulmo_schema")
                                  : QStringLiteral("PRAGMA user_version"))
                     .toInt(),
                 0);
    }

    // Two workstations start at the same moment again and again: every log-in row gets its own number.
    void concurrentLoginSequences() {
        const testsupport::Fixture::Database& database = m_databases.emplace_back();
        auto worker = [&database]() {
            auto c = database.open();
            for (int i = 0; i < 500; ++i) {
                const QVariant advisory = c->scalar(
                    QStringLiteral("SELECT MAX(logsequence) + 1 AS LogSequence FROM Clinical_Area..tbKLV_UserLogin"));
                c->call(QStringLiteral("Clinical_Area..SP_KLV_UserLogin"),
                        {advisory.toString(), QStringLiteral("1001"), QStringLiteral("LogIn:"),
                         QStringLiteral("12/12/2026 1:00:00 PM"), QString()});
            }
        };
        QThread* a = QThread::create(worker);
        QThread* b = QThread::create(worker);
        a->start();
        b->start();
        QVERIFY(a->wait(120000));
        QVERIFY(b->wait(120000));
        delete a;
        delete b;
        auto c = database.open();
        const db::Recordset rs = c->open(QStringLiteral("SELECT logsequence FROM Clinical_Area..tbKLV_UserLogin"));
        QSet<qlonglong> seen;
        for (const QVariantList& row : rs.rows())
            seen.insert(row[0].toLongLong());
        QCOMPARE(rs.recordCount(), 1000);
        QCOMPARE(seen.size(), 1000);
        QVERIFY(seen.contains(1));
        QVERIFY(seen.contains(1000));
    }
};

QTEST_GUILESS_MAIN(TestDb)
#include "test_db.moc"
