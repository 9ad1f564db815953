#include "hospitaldb/demodata.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/registry.h"
#include "platform/forms/clock.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

class TestDb : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::shared_ptr<db::Connection> fresh(const QString& name) {
        return hospitaldb::createEmpty(m_dir.filePath(name + QStringLiteral(".db")));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        hospitaldb::ensureRegistered();
    }

    void names_data() {
        QTest::addColumn<QString>("hospital");
        QTest::addColumn<QString>("backend");
        QTest::newRow("default database keeps the bare name") << "CLINICAL_AREA..tbPulmoMaster"
                                                              << "tbPulmoMaster";
        QTest::newRow("mixed case default") << "Clinical_area..tbHospitalInfo"
                                            << "tbHospitalInfo";
        QTest::newRow("other database") << "PATIENT_DATA..tbHospitalInfo"
                                        << "PATIENT_DATA__tbHospitalInfo";
        QTest::newRow("lower case database") << "build_file..tbcorevenuecode"
                                             << "BUILD_FILE__tbcorevenuecode";
        QTest::newRow("dbo form") << "Clinical_Area.dbo.fn_ComputeAge"
                                  << "fn_ComputeAge";
        QTest::newRow("dbo form other") << "PATIENT_DATA.dbo.tbPatient"
                                        << "PATIENT_DATA__tbPatient";
        QTest::newRow("bracketed") << "[BILLING].[dbo].[tbCashAssessment]"
                                   << "BILLING__tbCashAssessment";
        QTest::newRow("no database") << "tbPulmoMaster"
                                     << "tbPulmoMaster";
        QTest::newRow("dbo only") << "dbo.tbPulmoMaster"
                                  << "tbPulmoMaster";
    }
    void names() {
        QFETCH(QString, hospital);
        QFETCH(QString, backend);
        QCOMPARE(db::dialect::backendName(hospital), backend);
    }

    void translate_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("select with join") << "Select B.StationID From PATIENT_DATA..tbPatient A INNER JOIN "
                                             "BUILD_FILE..TbCoRoom B ON A.RoomID = B.RoomID"
                                          << "Select B.StationID From PATIENT_DATA__tbPatient A INNER JOIN "
                                             "BUILD_FILE__TbCoRoom B ON A.RoomID = B.RoomID";
        QTest::newRow("literal untouched") << "SELECT 'PATIENT_DATA..x' FROM Clinical_Area..t"
                                           << "SELECT 'PATIENT_DATA..x' FROM t";
        QTest::newRow("comment untouched") << "SELECT 1 -- BILLING..x\nFROM Billing..tbX"
                                           << "SELECT 1 -- BILLING..x\nFROM BILLING__tbX";
        QTest::newRow("function call") << "select Clinical_Area.dbo.fn_IsHMO(?) as IsHmo"
                                       << "select fn_IsHMO(?) as IsHmo";
        QTest::newRow("alias dots untouched") << "SELECT a.b FROM t a"
                                              << "SELECT a.b FROM t a";
        QTest::newRow("unknown database untouched") << "SELECT * FROM other..t"
                                                    << "SELECT * FROM other..t";
    }
    void translate() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(db::dialect::translate(sql), expected);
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
        QCOMPARE(
            c->scalar(QStringLiteral("SELECT group_concat(Remarks) FROM Clinical_Area..tbPulmoUserLogs")).toString(),
            QStringLiteral("kept"));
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

    // Two workstations start at the same moment again and again: every log-in row gets its own number.
    void concurrentLoginSequences() {
        const QString file = m_dir.filePath(QStringLiteral("concurrent.db"));
        hospitaldb::createEmpty(file).reset();
        auto worker = [file]() {
            auto c = db::Connection::openSqlite(file);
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
        auto c = db::Connection::openSqlite(file);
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
