// Every number the program draws, met by a second workstation at the very moment of the draw: this
// workstation saves, drawing its number, and keeps its transaction open; the other workstation's save
// starts drawing on a connection of its own; this one commits, then the other ends. Both saves are kept,
// under two different numbers, and each number holds its own save's rows: nothing drawn twice, nothing
// written over. On the test's engine (the embedded file, or the server where a transaction reads committed
// rows only).

#include "fixture.h"

#include "cashpatients/assessmentsave.h"
#include "charging/chargenumbering.h"
#include "charging/modstoredprocs.h"
#include "common/modglobals.h"
#include "patients/walkin.h"
#include "resultlayouts/nebulizationsave.h"
#include "supplies/frmsendpharmacyrules.h"
#include "supplies/supplyrequestqueries.h"
#include "supplies/supplyrequestrules.h"
#include "support/workstation.h"

#include <QTest>
#include <functional>

namespace {

// One save that draws a number: it saves for the workstation `tag` names and answers the number drawn.
using Save = std::function<QString(db::Connection&, const QString& tag)>;
// What the rows of a drawn number say about whose save they hold (the tag, or a text that contains it).
using Owner = std::function<QString(db::Connection&, const QString& number)>;

// The test calls `save` once per workstation and then `owner` on each number it got back. So
// `owner` must find rows by the number alone: a lookup by tag would pass even if one save had
// written over the other.
struct Draw {
    Save save;
    Owner owner;
};

// The scalar is read as text, so each draw's numbers and names compare as strings whatever their
// column type.
QString text(db::Connection& c, const QString& sql, const QVariantList& values) {
    return c.scalar(sql, values).toString();
}

// A request row under a drawn charge-slip number, the workstation's tag as its nurse request number.
void requestUnder(db::Connection& c, const QString& slip, const QString& tag) {
    // The request number is drawn on the same connection and inside the caller's transaction, so
    // the request row commits together with the slip above it.
    const QString request = charging::drawRequestNumber(c);
    c.call(
        QStringLiteral("CLINICAL_AREA..sp_pulmoaddrequest"),
        fixture::requestValues(request, QStringLiteral("PA001"), QStringLiteral("PA"), slip, tag, QStringLiteral("A")));
}

// This is the owner for draws keyed by a charge-slip number. It reads NurseRequestNum, where
// `requestUnder` stored the tag, so the slip's row tells which workstation saved it.
Owner requestBySlip() {
    return [](db::Connection& c, const QString& slip) {
        return text(c, QStringLiteral("SELECT NurseRequestNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ?"),
                    {slip});
    };
}

// The program's draws, each as the program saves under it.
Draw nebulizationEntry() {
    // Both workstations save for the same IdNum, 250101. Only the drawn counter keeps the two
    // entries apart, and the tag goes into Medicine as the mark of ownership.
    return {[](db::Connection& c, const QString& tag) {
                nebulization::Entry e;
                e.idNum = QStringLiteral("250101");
                e.orderDate = QDateTime(QDate(2026, 3, 16), QTime(9, 0));
                e.dateGiven = QDate(2026, 3, 16);
                e.timeGiven = QTime(9, 10);
                e.medicine = tag;
                e.user = QStringLiteral("1002");
                // The counter is turned into text to fit `Save`; the owner turns it back with
                // toInt for the Counter parameter.
                return QString::number(nebulization::saveEntry(c, e, {}, {}).counter);
            },
            [](db::Connection& c, const QString& number) {
                return text(c,
                            QStringLiteral("SELECT Medicine FROM CLINICAL_AREA..tbPulmoNebulization WHERE IdNum = "
                                           "'250101' AND Counter = ?"),
                            {number.toInt()});
            }};
}

// Each workstation logs in under its own tag as EmployeeID. The sequence number is then read back
// by that ID, and the owner reads the ID back by the sequence.
Draw logInRow() {
    return {[](db::Connection& c, const QString& tag) {
                // As start-up opens it: no number given, the procedure draws it.
                c.call(QStringLiteral("Clinical_Area..SP_KLV_UserLogin"),
                       {QString(), tag, QStringLiteral("LogIn:"), QStringLiteral("03/16/2026 10:00:00 AM"),
                        QString()});
                return text(
                    c, QStringLiteral("SELECT logsequence FROM Clinical_Area..tbKLV_UserLogin WHERE EmployeeID = ?"),
                    {tag});
            },
            [](db::Connection& c, const QString& number) {
                return text(
                    c, QStringLiteral("SELECT EmployeeID FROM Clinical_Area..tbKLV_UserLogin WHERE logsequence = ?"),
                    {number.toInt()});
            }};
}

// The settings row is saved and its ItemID read back inside one transaction on this connection,
// with the tag as Description.
Draw rightsCatalogueItem() {
    return {[](db::Connection& c, const QString& tag) {
                db::Transaction tx(c);
                c.call(QStringLiteral("CLINICAL_AREA..spPulmo_SaveProgramSettings"),
                       {QStringLiteral("A"), QString(), tag, QStringLiteral("A")});
                const QString code = text(
                    c, QStringLiteral("SELECT ItemID FROM CLINICAL_AREA..tbPulmoUserSettings WHERE Description = ?"),
                    {tag});
                tx.commit();
                return code;
            },
            [](db::Connection& c, const QString& code) {
                return text(
                    c, QStringLiteral("SELECT Description FROM CLINICAL_AREA..tbPulmoUserSettings WHERE ItemID = ?"),
                    {code});
            }};
}

// The tag is the patient's last name. registerPatient answers the HospNum it drew, which the owner
// uses to read LastName back.
Draw walkInNumber() {
    return {[](db::Connection& c, const QString& tag) {
                walkin::Patient p;
                p.lastName = tag;
                p.firstName = QStringLiteral("ANA");
                p.sex = QStringLiteral("F");
                p.civilStatus = QStringLiteral("1");
                p.age = QStringLiteral("30");
                return walkin::registerPatient(c, QStringLiteral("CLINICAL_AREA..sp_Pulmoaddcashpatient"), p);
            },
            [](db::Connection& c, const QString& number) {
                return text(c, QStringLiteral("SELECT LastName FROM PATIENT_DATA..tbCashPatient WHERE HospNum = ?"),
                            {number});
            }};
}

// The tag is the first header field, which the owner reads back as PatientName. The owner check
// uses contains, so a stored name holding more than the tag still matches.
Draw assessmentNumber() {
    return {[](db::Connection& c, const QString& tag) {
                assessment::SaveInput in;
                in.header = {tag,
                             QStringLiteral("ANA"),
                             QString(),
                             QStringLiteral("CASH"),
                             QStringLiteral("W1001"),
                             QStringLiteral("D101"),
                             QStringLiteral("DR. RAMON SANTIAGO")};
                assessment::AssessmentLine line;
                line[assessment::Department] = QStringLiteral("PA");
                line[assessment::Code] = QStringLiteral("PA001");
                line[assessment::Particular] = QStringLiteral("ABG");
                line[assessment::Quantity] = QStringLiteral("1");
                line[assessment::Amount] = QStringLiteral("1450.00");
                in.lines = {line};
                in.user = QStringLiteral("1001");
                in.date = QStringLiteral("03/16/2026");
                // The save runs behind a gate for AssessmentSave by user 1001 and answers the
                // refnum it drew.
                return assessment::SaveAssessment(rights::Gate(rights::Action::AssessmentSave, QStringLiteral("1001")),
                                                  c, in);
            },
            [](db::Connection& c, const QString& number) {
                return text(c, QStringLiteral("SELECT PatientName FROM BILLING..tbCashAssessment WHERE refnum = ?"),
                            {number});
            }};
}

// A charge-slip number drawn by `draw`, with a request row under it, in one transaction.
Draw slipDrawnBy(const std::function<QString(db::Connection&)>& draw) {
    // The slip draw and the request row under it share one transaction, so the drawn slip is not
    // committed before its row exists.
    return {[draw](db::Connection& c, const QString& tag) {
                db::Transaction tx(c);
                const QString slip = draw(c);
                requestUnder(c, slip, tag);
                tx.commit();
                return slip;
            },
            requestBySlip()};
}

// This draw, the tax-authority draw and the second counter all go through slipDrawnBy, so they
// share one owner lookup.
Draw chargeSlipNumber() {
    return slipDrawnBy([](db::Connection& c) { return charging::drawChargeSlipNumber(c); });
}

// Both workstations use the same slip, C1PA, so the slip cannot tell them apart. The owner
// therefore looks up by RequestNum, converted with toLongLong.
Draw requestNumber() {
    return {[](db::Connection& c, const QString& tag) {
                db::Transaction tx(c);
                const QString request = charging::drawRequestNumber(c);
                c.call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddrequest"),
                       fixture::requestValues(request, QStringLiteral("PA001"), QStringLiteral("PA"),
                                              QStringLiteral("C1PA"), tag, QStringLiteral("A")));
                tx.commit();
                return request;
            },
            [](db::Connection& c, const QString& request) {
                return text(
                    c, QStringLiteral("SELECT NurseRequestNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?"),
                    {request.toLongLong()});
            }};
}

// If GenerateChargeSlipNo gives no number, value_or yields an empty slip, and the test's isEmpty
// checks then fail this row.
Draw taxAuthorityNumber() {
    return slipDrawnBy([](db::Connection& c) {
        return modGlobals::GenerateChargeSlipNo(c, QStringLiteral("PA"), QStringLiteral("I")).value_or(QString());
    });
}

Draw secondChargeSlipNumber() {
    return slipDrawnBy([](db::Connection& c) { return modStoredProcs::NextOutPatientChargeSlip(c); });
}

// The tag rides in the last field of the sent line. The reference is found again by Remarks
// matching that tag, and the owner goes the other way.
Draw pharmacyReference() {
    return {[](db::Connection& c, const QString& tag) {
                sendpharmacy::SendRequests(rights::Gate(rights::Action::OlderPharmacySend, QStringLiteral("1001")), c,
                                           QStringLiteral("I"),
                                           {QStringLiteral("100101"), QStringLiteral("250101"), QStringLiteral("D103")},
                                           {{QStringLiteral("10001"), QStringLiteral("PARACETAMOL"),
                                             QStringLiteral("BID"), QStringLiteral("2"), tag}},
                                           QStringLiteral("1001"), false);
                return text(
                    c, QStringLiteral("SELECT referencenum FROM STATION..tbNurseCommunicationFile WHERE Remarks = ?"),
                    {tag});
            },
            [](db::Connection& c, const QString& reference) {
                return text(
                    c, QStringLiteral("SELECT Remarks FROM STATION..tbNurseCommunicationFile WHERE referencenum = ?"),
                    {reference});
            }};
}

// The line is appended and its RequestNum read back by Remarks inside one transaction, so the
// number is known before this save commits.
Draw supplyRequestNumber() {
    return {[](db::Connection& c, const QString& tag) {
                using namespace supplyrequest;
                const Twin& pharmacy = twin(Kind::Pharmacy);
                const Line line{"1", "10001", "PARACETAMOL 500MG", "BID", "2", "25", tag, "0", "12.5"};
                db::Transaction tx(c);
                c.call(queries::kAppendLine,
                       SupplyRequestLine(pharmacy, {"100101", "250101", "DELA CRUZ, JUAN", false, "D103"}, line,
                                  QStringLiteral("03/16/2026 10:00:00 AM"), QStringLiteral("1001"), QString()));
                const QString number =
                    text(c, QStringLiteral("SELECT RequestNum FROM STATION..tbNurseLogBook WHERE Remarks = ?"), {tag});
                tx.commit();
                return number;
            },
            [](db::Connection& c, const QString& number) {
                return text(c, QStringLiteral("SELECT Remarks FROM STATION..tbNurseLogBook WHERE RequestNum = ?"),
                            {number});
            }};
}

} // namespace

// This lets QTest::addColumn<Draw> and QFETCH carry a Draw through the data table.
Q_DECLARE_METATYPE(Draw)

class TestNumberDraws : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows marked "highest + 1" are draws that take the current highest value plus one. Two
    // uncommitted saves could both read the same highest value, which is exactly what this test
    // probes.
    void drawnAtTheSameMoment_data() {
        QTest::addColumn<Draw>("draw");
        QTest::newRow("nebulization entry (highest + 1)") << nebulizationEntry();
        QTest::newRow("log-in row (highest + 1)") << logInRow();
        QTest::newRow("rights catalogue item (highest + 1)") << rightsCatalogueItem();
        QTest::newRow("walk-in number") << walkInNumber();
        QTest::newRow("assessment number") << assessmentNumber();
        QTest::newRow("charge-slip number") << chargeSlipNumber();
        QTest::newRow("request number") << requestNumber();
        QTest::newRow("tax-authority number") << taxAuthorityNumber();
        QTest::newRow("second charge-slip counter") << secondChargeSlipNumber();
        QTest::newRow("pharmacy reference") << pharmacyReference();
        QTest::newRow("supply request number") << supplyRequestNumber();
    }
    // The order matters. First this workstation draws inside `held` and leaves it uncommitted. The
    // other save then starts on its own connection while the draw is still pending, and only after
    // that does the commit happen. Committing before start() would turn the test into two saves in
    // a row.
    void drawnAtTheSameMoment() {
        QFETCH(Draw, draw);
        fixture::DemoDatabase d;
        // The clock is pinned so that both saves see the same date for any date-based part of a
        // number.
        ClockPin pin(fixture::demoMoment());
        const QString mine = QStringLiteral("WORKSTATION A");
        const QString theirs = QStringLiteral("WORKSTATION B");
        QString myNumber, theirNumber, failure;
        {
            // The other workstation gets its own connection from d.another(), and its save writes
            // into theirNumber through the captured reference.
            testsupport::OtherWorkstation other([&d] { return d.another(); },
                                                [&](db::Connection& o) { theirNumber = draw.save(o, theirs); });
            db::Transaction held(d.c());
            myNumber = draw.save(d.c(), mine);
            other.start();
            held.commit();
            // join waits for the other save to end and answers its failure text, which is empty
            // when the save went through.
            failure = other.join();
        }
        // The closing brace has already destroyed `other` and `held`, so the checks read the
        // committed rows on d.c().
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(!myNumber.isEmpty());
        QVERIFY(!theirNumber.isEmpty());
        // Two different numbers prove nothing was drawn twice. The owner checks below prove that
        // neither save's rows were written over by the other's.
        QVERIFY2(myNumber != theirNumber, qPrintable(myNumber));
        QVERIFY2(draw.owner(d.c(), myNumber).contains(mine), qPrintable(draw.owner(d.c(), myNumber)));
        QVERIFY2(draw.owner(d.c(), theirNumber).contains(theirs), qPrintable(draw.owner(d.c(), theirNumber)));
    }
};

// The test runs without a GUI application, because it needs only the database and the tool's
// connections.
QTEST_GUILESS_MAIN(TestNumberDraws)
#include "test_numberdraws.moc"
