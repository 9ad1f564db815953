// The supply request save on a fresh database: complete lines only, in grid order under one server time,
// each with its audit row, and the pharmacy's user-update row; a failure at any line, and a closed
// connection, leave nothing behind.

#include "common/sessionstate.h"
#include "platform/db/dberror.h"
#include "supplies/supplyrequestsave.h"
#include "support/fixture.h"
#include "support/statementfaults.h"

#include <QTest>

using namespace supplyrequest;

namespace {

// The save's gate, for the user the fixture gives every right.
rights::Gate sending(rights::Action action) {
    return rights::Gate(action, QStringLiteral("1001"));
}

const Header kPatient{"100101", "250101", "DELA CRUZ, JUANSANTOS", false, "D001"};

QList<Line> threeLines() {
    return {Line{"1", "10001", "PARACETAMOL 500MG", "BID", "2", "25", "AFTER MEALS", "0", "12.5"},
            Line{"2", "10002", "AMOXICILLIN", "", "", "", "", "", "8"},
            Line{"3", "10003", "SALBUTAMOL NEB", "PRN", "1", "0", "", "1", "0"}};
}

} // namespace

class TestSupplyRequestSave : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

    int count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toInt(); }
    // Everything a save writes.
    int written() {
        return count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook")) +
               count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile")) +
               count(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE 'Request %'")) +
               count(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate WHERE Action LIKE 'SAVE %'"));
    }

private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<testsupport::Fixture>();
        m_fixture->logIn();
    }
    void cleanup() { m_fixture.reset(); }

    // Two complete lines of three go, in grid order, under the server's time of the save; each has its
    // audit row, and the pharmacy adds its user-update row.
    void savesCompleteLines() {
        QCOMPARE(SaveRequest(sending(rights::Action::PharmacyRequestSave), db(), twin(Kind::Pharmacy), kPatient, threeLines(), QStringLiteral("1001"),
                             QStringLiteral("DEMO")),
                 2);
        const db::Recordset rs = db().open(QStringLiteral(
            "SELECT ItemID, Description, Quantity, Amount, Dosage, GenericFlag, DepartmentID, StationID, PatientType, "
            "DoctorID, RequestBy, Remarks, RequestDate, RequestNum FROM STATION..tbNurseLogBook ORDER BY LogBookID"));
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.at(0, 0).toString(), QStringLiteral("10001"));
        QCOMPARE(rs.at(0, 1).toString(), QStringLiteral("PARACETAMOL 500MG"));
        QCOMPARE(rs.at(0, 2).toDouble(), 2.0);
        QCOMPARE(rs.at(0, 3).toDouble(), 25.0);
        QCOMPARE(rs.at(0, 4).toString(), QStringLiteral("BID"));
        QCOMPARE(rs.at(0, 6).toString(), QStringLiteral("PH"));
        QCOMPARE(rs.at(0, 7).toString(), QStringLiteral("PA"));
        QCOMPARE(rs.at(0, 8).toString(), QStringLiteral("I"));
        QCOMPARE(rs.at(0, 9).toString(), QStringLiteral("D001"));
        QCOMPARE(rs.at(0, 10).toString(), QStringLiteral("1001"));
        QCOMPARE(rs.at(0, 11).toString(), QStringLiteral("AFTER MEALS"));
        QCOMPARE(rs.at(1, 0).toString(), QStringLiteral("10003"));
        QCOMPARE(rs.at(1, 5).toString(), QStringLiteral("1"));
        QCOMPARE(rs.at(0, 12).toString(), QStringLiteral("2026-03-16 10:00:00"));
        QCOMPARE(rs.at(1, 12), rs.at(0, 12));
        QVERIFY(rs.at(0, 13).toString() != rs.at(1, 13).toString());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ?"),
                       {rs.at(0, 13)}),
                 1);
        for (const char* code : {"10001", "10003"})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks = ? "
                                          "AND EmployeeID = '1001'"),
                           {QStringLiteral("Request Medicine : DELA CRUZ, JUANSANTOS( %1 ); ").arg(code)}),
                     1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate WHERE UserID = '1001' AND "
                                      "DepartmentID = 'PA' AND Action = 'SAVE PHARMACY REQUEST 250101'")),
                 1);
    }

    // The central supply sends its lines (no Freq. needed) and writes no user-update row; a save without a
    // complete line is no request: it sends nothing and logs nothing.
    void twins() {
        QList<Line> lines = threeLines();
        lines[1][Quantity] = QStringLiteral("3");
        lines[1][Amount] = QStringLiteral("24");
        QCOMPARE(SaveRequest(sending(rights::Action::SupplyRequestSave), db(), twin(Kind::CentralSupply), kPatient, lines, QStringLiteral("1001"), QString()), 3);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE DepartmentID = 'CS'")), 3);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate WHERE Action LIKE 'SAVE %'")), 0);
        QCOMPARE(SaveRequest(sending(rights::Action::PharmacyRequestSave), db(), twin(Kind::Pharmacy), kPatient, {threeLines()[1]}, QStringLiteral("1001"),
                             QString()),
                 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE DepartmentID = 'PH'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate WHERE Action LIKE 'SAVE %'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE "
                                      "'Request Medicine %'")),
                 0);
    }

    // A failure at the first or the second line's row, or at the log row, undoes every row of the save.
    void failureLeavesNothing_data() {
        QTest::addColumn<int>("failAt");
        QTest::newRow("first line") << 1;
        QTest::newRow("first line's request number") << 2;
        QTest::newRow("second line") << 3;
        QTest::newRow("second line's request number") << 4;
    }
    void failureLeavesNothing() {
        QFETCH(int, failAt);
        testsupport::installFaults(db(), {QStringLiteral("STATION..tbNurseLogBook")});
        testsupport::failAt(db(), failAt);
        bool failed = false;
        try {
            SaveRequest(sending(rights::Action::PharmacyRequestSave), db(), twin(Kind::Pharmacy), kPatient, threeLines(), QStringLiteral("1001"), QString());
        } catch (const db::DbError& e) {
            failed = e.message().contains(QStringLiteral("injected failure"));
        }
        testsupport::failAt(db(), 0);
        QVERIFY(failed);
        QCOMPARE(written(), 0);
    }

    // The audit rows go with the save, on the connection it is given and inside its transaction: on a
    // connection other than the session's, a save lands its audit rows with its lines; a save whose second
    // line fails, or whose caller's transaction rolls back, leaves no audit row; and no audit row is seen
    // before the save's transaction ends.
    void auditRowsGoWithTheSave_data() {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("callerCommits");
        QTest::addColumn<int>("lines");
        QTest::newRow("saved") << 0 << true << 2;
        QTest::newRow("second line fails") << 3 << true << 0;
        QTest::newRow("caller rolls back") << 0 << false << 0;
    }
    void auditRowsGoWithTheSave() {
        QFETCH(int, failAt);
        QFETCH(bool, callerCommits);
        QFETCH(int, lines);
        testsupport::installFaults(db(), {QStringLiteral("STATION..tbNurseLogBook")});
        testsupport::failAt(db(), failAt);
        const QString audits =
            QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE 'Request %'");
        auto other = m_fixture->openAnother();
        int seenDuringSave = -1;
        QString failure;
        try {
            db::Transaction caller(*other);
            SaveRequest(sending(rights::Action::PharmacyRequestSave), *other, twin(Kind::Pharmacy), kPatient, threeLines(), QStringLiteral("1001"), QString());
            seenDuringSave = count(audits);
            QCOMPARE(other->scalar(audits).toInt(), 2);
            if (callerCommits)
                caller.commit();
        } catch (const db::DbError& e) {
            failure = e.message();
        }
        testsupport::failAt(db(), 0);
        QVERIFY2(failAt == 0 ? failure.isEmpty() : failure.contains(QStringLiteral("injected failure")),
                 qPrintable(failure));
        if (failAt == 0)
            QCOMPARE(seenDuringSave, 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook")), lines);
        QCOMPARE(count(audits), lines);
        if (lines == 0)
            QCOMPARE(written(), 0);
    }

    // A closed connection fails the save and writes nothing.
    void closedConnection() {
        session().SharedConnection->close();
        QVERIFY_THROWS_EXCEPTION(db::DbError, SaveRequest(sending(rights::Action::PharmacyRequestSave), *session().SharedConnection, twin(Kind::Pharmacy), kPatient,
                                                          threeLines(), QStringLiteral("1001"), QString()));
        auto other = m_fixture->openAnother();
        QCOMPARE(other->scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook")).toInt(), 0);
    }
};

QTEST_MAIN(TestSupplyRequestSave)
#include "test_supplyrequestsave.moc"
