// The gates of a charge save meeting another workstation's step at each statement of the save (and of the
// other step): the section clearing the patient for discharge, billing closing the admission's or the
// visit's bill, credit placing the admission's account under cash basis. Exactly one of the two goes through, the other is refused in its own words, and every
// table holds what the two steps leave one after the other.

#include "chargefixture.h"

#include "chargeslips/clearing.h"
#include "patients/chargegates.h"
#include "platform/db/dberror.h"
#include "platform/forms/clock.h"
#include "support/fixture.h"
#include "support/interleaving.h"

#include <QTest>

using charging::ChargeWindow;

namespace {

const QDateTime kNow(QDate(2026, 3, 16), QTime(10, 30, 0));
const QString kBilled = QStringLiteral("2026-03-16 10:30:00");

// What the two steps may write: every table a charge save writes, the discharge notices and the bills'
// closing dates.
chargetest::Tables stored(db::Connection& c) {
    chargetest::Tables t = chargetest::written(c);
    const auto rows = [&c](const char* sql) {
        QList<QStringList> out;
        const db::Recordset rs = c.open(QString::fromLatin1(sql));
        for (const QVariantList& r : rs.rows()) {
            QStringList texts;
            for (const QVariant& v : r)
                texts << chargetest::textOf(v);
            out << texts;
        }
        return out;
    };
    t.insert(QStringLiteral("notices"), rows("SELECT IdNum, PAClearDate, PAClearedBy, PAClearRemarks FROM "
                                             "STATION..tbNurseDischargeNotice ORDER BY NoticeID"));
    t.insert(QStringLiteral("admissions"),
             rows("SELECT IdNum, BillingDate FROM PATIENT_DATA..tbPatient ORDER BY IdNum"));
    t.insert(QStringLiteral("visits"), rows("SELECT IdNum, BillingDate FROM PATIENT_DATA..tbOutPatient ORDER BY IdNum"));
    t.insert(QStringLiteral("accounts"),
             rows("SELECT IdNum, Askcashbasis, okeyklv FROM PATIENT_DATA..tbPatient2 ORDER BY IdNum"));
    return t;
}

// The masters, with the admission's account flags (charges taken) and a discharge notice waiting for the
// in-patient.
void prepare(db::Connection& c) {
    chargetest::addMasters(c);
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IdNum, Askcashbasis, okeyklv) VALUES (?, 0, NULL)"),
              {QString::fromLatin1(chargetest::kAdmission)});
    c.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, HospNum, RoomID, NoticeDate, "
                             "DischargeNurse) VALUES (?, '100101', '305', '2026-03-16 09:00:00', 'NURSE A')"),
              {QString::fromLatin1(chargetest::kAdmission)});
}

// A charge of one exam; the receivable window's, for the admission's late charges.
charging::ChargeSaveInput charge(ChargeWindow window) {
    const bool lateCharge = window == ChargeWindow::ReceivableInPatient;
    charging::ChargeSaveInput in = chargetest::request(lateCharge ? ChargeWindow::InPatient : window,
                                                       {chargetest::line("PA", "PA001", "1", "1450.00")});
    in.window = window;
    return in;
}

// The clearing's gate, for the user the fixture gives every right.
rights::Gate clearingGate() {
    return rights::Gate(rights::Action::ClearForDischarge, QStringLiteral("1001"));
}

const discharge::ClearingInput kClearing{QString::fromLatin1(chargetest::kAdmission), QStringLiteral("PA"),
                                         QStringLiteral("1002"), QStringLiteral("NO PENDING"), QStringLiteral("SANTOS"),
                                         QStringLiteral("MARIA")};

// How another department closes the account to charges, on its own connection: billing closes the bill,
// credit places the admission's account under cash basis.
enum class Closing { Bill, CashBasis };

void closeAccount(db::Connection& c, ChargeWindow window, Closing closing) {
    const bool admission = window != ChargeWindow::OutPatient;
    const QString idNum = QString::fromLatin1(admission ? chargetest::kAdmission : chargetest::kVisit);
    if (closing == Closing::CashBasis)
        c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET Askcashbasis = 1, okeyklv = 0 WHERE IdNum = ?"),
                  {idNum});
    else
        c.execute(admission ? QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = ? WHERE IdNum = ?")
                            : QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET BillingDate = ? WHERE IdNum = ?"),
                  {kBilled, idNum});
}

charging::ChargeSaveResult saveCharge(db::Connection& c, const charging::ChargeSaveInput& in) {
    auto drug = chargetest::drugOn(c);
    return charging::SaveCharges(chargetest::saveGate(in), c, *drug, in);
}

QString said(const charging::ChargeSaveResult& r) {
    return r.message.text + u' ' + r.message.details;
}

} // namespace

class TestChargeGateRace : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void clearingMeetsACharge_data();
    void clearingMeetsACharge();
    void billClosedWhileAChargeIsSaved_data();
    void billClosedWhileAChargeIsSaved();
};

void TestChargeGateRace::clearingMeetsACharge_data() {
    QTest::addColumn<bool>("chargeFirst");
    QTest::newRow("the charge first") << true;
    QTest::newRow("the clearing first") << false;
}

// An admission with a waiting discharge notice is charged an exam at one workstation while the section
// clears the patient at another. The charge left awaiting its result is a pending request, which stops the
// clearing; a patient cleared stops the charge. Whichever step is met at whichever statement, one of them
// is done and the other refused, nothing of it written.
void TestChargeGateRace::clearingMeetsACharge() {
    QFETCH(bool, chargeFirst);
    const ClockPin pin(kNow);
    const charging::ChargeSaveInput in = charge(ChargeWindow::InPatient);
    chargetest::Tables charged, cleared;
    {
        testsupport::Fixture one;
        prepare(one.db());
        const charging::ChargeSaveResult r = saveCharge(one.db(), in);
        QVERIFY2(r.ChargesSaved, qPrintable(said(r)));
        QCOMPARE(discharge::clearForDischarge(clearingGate(), one.db(), kClearing), discharge::Clearing::PendingRequests);
        charged = stored(one.db());
    }
    {
        testsupport::Fixture one;
        prepare(one.db());
        QCOMPARE(discharge::clearForDischarge(clearingGate(), one.db(), kClearing), discharge::Clearing::Cleared);
        QVERIFY(!saveCharge(one.db(), in).ChargesSaved);
        cleared = stored(one.db());
    }
    QVERIFY(charged != cleared);

    testsupport::atEveryStatement([&](int at, int& statements) {
        testsupport::Fixture f;
        prepare(f.db());
        charging::ChargeSaveResult chargeResult;
        std::optional<discharge::Clearing> clearing;
        QString clearingFailure;
        const auto chargeStep = [&](db::Connection& c) { chargeResult = saveCharge(c, in); };
        const auto clearingStep = [&](db::Connection& c) {
            try {
                clearing = discharge::clearForDischarge(clearingGate(), c, kClearing);
            } catch (const db::DbError& e) {
                clearingFailure = e.message();
            }
        };
        auto first = f.openAnother();
        testsupport::OtherWorkstation other([&f] { return f.openAnother(); },
                                            chargeFirst ? testsupport::OtherWorkstation::Work(clearingStep)
                                                        : testsupport::OtherWorkstation::Work(chargeStep));
        testsupport::StatementMeeting meeting(*first, other, at);
        if (chargeFirst)
            chargeStep(*first);
        else
            clearingStep(*first);
        const QString otherFailure = meeting.end();
        statements = meeting.statements();
        QVERIFY2(otherFailure.isEmpty(), qPrintable(otherFailure));
        QVERIFY2(clearingFailure.isEmpty(), qPrintable(clearingFailure));
        QVERIFY(clearing.has_value());

        const bool chargeDone = chargeResult.ChargesSaved;
        const bool clearingDone = *clearing == discharge::Clearing::Cleared;
        QVERIFY2(chargeDone != clearingDone,
                 qPrintable(QStringLiteral("charged: %1, cleared: %2").arg(chargeDone).arg(clearingDone)));
        if (chargeDone) {
            QCOMPARE(*clearing, discharge::Clearing::PendingRequests);
        } else {
            QCOMPARE(chargeResult.message.text, chargegates::refusalMessage(chargegates::Refusal::Cleared).text);
            QVERIFY(chargeResult.RequestNumbers.isEmpty());
        }
        QCOMPARE(stored(f.db()), chargeDone ? charged : cleared);
    });
}

void TestChargeGateRace::billClosedWhileAChargeIsSaved_data() {
    QTest::addColumn<ChargeWindow>("window");
    QTest::addColumn<Closing>("closing");
    QTest::addColumn<chargegates::Refusal>("refusal");
    QTest::newRow("an admission") << ChargeWindow::InPatient << Closing::Bill << chargegates::Refusal::ClosedBill;
    QTest::newRow("an out-patient visit of today")
        << ChargeWindow::OutPatient << Closing::Bill << chargegates::Refusal::ClosedVisit;
    QTest::newRow("an admission placed under cash basis")
        << ChargeWindow::InPatient << Closing::CashBasis << chargegates::Refusal::CashBasis;
    QTest::newRow("an admission's late charge, the account placed under cash basis")
        << ChargeWindow::ReceivableInPatient << Closing::CashBasis << chargegates::Refusal::CashBasis;
}

// Billing closes the bill (or credit places the account under cash basis) while a charge is being saved:
// the charge either lands on the account before it is closed (the other's update waits for it, and sees
// it), or finds it closed and is refused, keeping nothing. Never a line on an account closed before the
// line was committed.
void TestChargeGateRace::billClosedWhileAChargeIsSaved() {
    QFETCH(ChargeWindow, window);
    QFETCH(Closing, closing);
    QFETCH(chargegates::Refusal, refusal);
    const ClockPin pin(kNow);
    const charging::ChargeSaveInput in = charge(window);
    chargetest::Tables chargedThenClosed, closed;
    {
        testsupport::Fixture one;
        prepare(one.db());
        const charging::ChargeSaveResult r = saveCharge(one.db(), in);
        QVERIFY2(r.ChargesSaved, qPrintable(said(r)));
        closeAccount(one.db(), window, closing);
        chargedThenClosed = stored(one.db());
    }
    {
        testsupport::Fixture one;
        prepare(one.db());
        closeAccount(one.db(), window, closing);
        QVERIFY(!saveCharge(one.db(), in).ChargesSaved);
        closed = stored(one.db());
    }

    testsupport::atEveryStatement([&](int at, int& statements) {
        testsupport::Fixture f;
        prepare(f.db());
        auto first = f.openAnother();
        // Billing (or credit) closes the account and, before its commit, looks whether the charge is there
        // already: a charge not committed then must not be kept.
        bool chargedBefore = false;
        testsupport::OtherWorkstation billing([&f] { return f.openAnother(); }, [&](db::Connection& c) {
            db::Transaction tx(c);
            closeAccount(c, window, closing);
            chargedBefore = c.scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster")).toInt() > 0;
            tx.commit();
        });
        testsupport::StatementMeeting meeting(*first, billing, at);
        const charging::ChargeSaveResult r = saveCharge(*first, in);
        const QString billingFailure = meeting.end();
        statements = meeting.statements();
        QVERIFY2(billingFailure.isEmpty(), qPrintable(billingFailure));
        QVERIFY2(r.ChargesSaved == chargedBefore,
                 qPrintable(QStringLiteral("charged: %1, seen by billing before its close: %2")
                                .arg(r.ChargesSaved)
                                .arg(chargedBefore)));
        if (!r.ChargesSaved) {
            QCOMPARE(r.message.text, chargegates::refusalMessage(refusal).text);
            QVERIFY(r.RequestNumbers.isEmpty());
        }
        QCOMPARE(stored(f.db()), r.ChargesSaved ? chargedThenClosed : closed);
    });
}

QTEST_GUILESS_MAIN(TestChargeGateRace)
#include "test_chargegaterace.moc"
