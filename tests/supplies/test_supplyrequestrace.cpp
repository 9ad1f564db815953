// The pharmacy and supply request save meeting, at each of its statements, billing closing an out-patient's
// bill or credit placing a confined patient's account under cash basis at another workstation. Either the
// request is sent before the account closes (the other step, looking before its commit, sees it), or the
// save reads the closed account and is refused in the window's words, nothing written.

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "supplies/supplyrequestsave.h"
#include "support/fixture.h"
#include "support/interleaving.h"

#include <QTest>

using namespace supplyrequest;

namespace {

const Header kConfined{"100101", "250101", "DELA CRUZ, JUANSANTOS", false, "D001"};
const Header kVisit{"100101", "310201B", "DELA CRUZ , JUAN SANTOS", true, QString()};

QList<Line> oneLine() {
    return {Line{"1", "10001", "PARACETAMOL 500MG", "BID", "2", "25", "AFTER MEALS", "0", "12.5"}};
}

void prepare(db::Connection& c) {
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum) VALUES ('250101', '100101')"));
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IdNum, Askcashbasis, okeyklv) VALUES ('250101', 0, NULL)"));
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum) VALUES ('310201B', '100101')"));
}

int requested(db::Connection& c) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook")).toInt();
}

// Everything the save writes.
QList<int> written(db::Connection& c) {
    QList<int> out;
    for (const char* table : {"STATION..tbNurseLogBook", "STATION..tbNurseCommunicationFile",
                              "CLINICAL_AREA..tbPulmoUserLogs", "BUILD_FILE..tbLogUserUpdate"})
        out << c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
    return out;
}

} // namespace

class TestSupplyRequestRace : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void accountClosedWhileSaving_data() {
        QTest::addColumn<bool>("outPatient");
        QTest::addColumn<QString>("closing");
        QTest::addColumn<QString>("message");
        QTest::newRow("billing closes the visit's bill")
            << true << "UPDATE PATIENT_DATA..tbOutPatient SET BillingDate = '12/14/2026' WHERE IdNum = '310201B'"
            << outPatientRefusal(QStringLiteral("12/14/2026"), false, QVariant(), true, Kind::Pharmacy).text;
        QTest::newRow("credit places the admission under cash basis")
            << false << "UPDATE PATIENT_DATA..tbPatient2 SET Askcashbasis = 1 WHERE IdNum = '250101'"
            << confinedRefusal(true, 1, QVariant(), Kind::Pharmacy);
    }
    void accountClosedWhileSaving() {
        QFETCH(bool, outPatient);
        QFETCH(QString, closing);
        QFETCH(QString, message);
        testsupport::atEveryStatement([&](int at, int& statements) {
            testsupport::Fixture f;
            f.logIn();
            prepare(f.db());
            const QList<int> before = written(f.db());
            // The save's audit rows go on the session's connection: the save runs there, as the window runs it.
            db::Connection& first = f.db();
            bool requestedBefore = false;
            testsupport::OtherWorkstation other([&f] { return f.openAnother(); }, [&](db::Connection& c) {
                db::Transaction tx(c);
                c.execute(closing);
                requestedBefore = requested(c) > 0;
                tx.commit();
            });
            testsupport::StatementMeeting meeting(first, other, at);
            int sent = 0;
            QString refused;
            try {
                sent = SaveRequest(rights::Gate(rights::Action::PharmacyRequestSave, QStringLiteral("1001")), first, twin(Kind::Pharmacy), outPatient ? kVisit : kConfined, oneLine(),
                                   QStringLiteral("1001"), QString());
            } catch (const AccountRefused& r) {
                refused = r.refusal().text;
            }
            const QString otherFailure = meeting.end();
            statements = meeting.statements();
            QVERIFY2(otherFailure.isEmpty(), qPrintable(otherFailure));
            QVERIFY2((sent > 0) == requestedBefore,
                     qPrintable(QStringLiteral("sent: %1, seen before the account closed: %2")
                                    .arg(sent)
                                    .arg(requestedBefore)));
            if (sent == 0) {
                QCOMPARE(refused, message);
                QCOMPARE(written(f.db()), before);
            }
        });
    }
};

QTEST_GUILESS_MAIN(TestSupplyRequestRace)
#include "test_supplyrequestrace.moc"
