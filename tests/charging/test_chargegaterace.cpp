// The gates of a charge save meeting another workstation's step at each statement of the save (and of the
// other step): the section clearing the patient for discharge, billing closing the admission's or the
// visit's bill. Exactly one of the two goes through, the other is refused in its own words, and every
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
    return t;
}

// The masters, with a discharge notice waiting for the in-patient.
void prepare(db::Connection& c) {
    chargetest::addMasters(c);
    c.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, HospNum, RoomID, NoticeDate, "
                             "DischargeNurse) VALUES (?, '100101', '305', '2026-03-16 09:00:00', 'NURSE A')"),
              {QString::fromLatin1(chargetest::kAdmission)});
}

charging::ChargeSaveInput charge(ChargeWindow window) {
    return chargetest::request(window, {chargetest::line("PA", "PA001", "1", "1450.00")});
}

const discharge::ClearingInput kClearing{QString::fromLatin1(chargetest::kAdmission), QStringLiteral("PA"),
                                         QStringLiteral("1002"), QStringLiteral("NO PENDING"), QStringLiteral("SANTOS"),
                                         QStringLiteral("MARIA")};

// Billing closes the bill (another department's program, on its own connection).
void closeBill(db::Connection& c, ChargeWindow window) {
    const bool admission = window == ChargeWindow::InPatient;
    c.execute(admission ? QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = ? WHERE IdNum = ?")
                        : QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET BillingDate = ? WHERE IdNum = ?"),
              {kBilled, QString::fromLatin1(admission ? chargetest::kAdmission : chargetest::kVisit)});
}

charging::ChargeSaveResult saveCharge(db::Connection& c, const charging::ChargeSaveInput& in) {
    auto drug = chargetest::drugOn(c);
    return charging::SaveCharges(c, *drug, in);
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
        QCOMPARE(discharge::clearForDischarge(one.db(), kClearing), discharge::Clearing::PendingRequests);
        charged = stored(one.db());
    }
    {
        testsupport::Fixture one;
        prepare(one.db());
        QCOMPARE(discharge::clearForDischarge(one.db(), kClearing), discharge::Clearing::Cleared);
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
                clearing = discharge::clearForDischarge(c, kClearing);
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
    QTest::addColumn<chargegates::Refusal>("refusal");
    QTest::newRow("an admission") << ChargeWindow::InPatient << chargegates::Refusal::ClosedBill;
    QTest::newRow("an out-patient visit of today") << ChargeWindow::OutPatient << chargegates::Refusal::ClosedVisit;
}

// Billing closes the bill while a charge is being saved: the charge either lands on the bill before it is
// closed (billing's update waits for it, and sees it), or finds it closed and is refused, keeping nothing.
// Never a line on a bill closed before the line was committed.
void TestChargeGateRace::billClosedWhileAChargeIsSaved() {
    QFETCH(ChargeWindow, window);
    QFETCH(chargegates::Refusal, refusal);
    const ClockPin pin(kNow);
    const charging::ChargeSaveInput in = charge(window);
    chargetest::Tables chargedThenClosed, closed;
    {
        testsupport::Fixture one;
        prepare(one.db());
        const charging::ChargeSaveResult r = saveCharge(one.db(), in);
        QVERIFY2(r.ChargesSaved, qPrintable(said(r)));
        closeBill(one.db(), window);
        chargedThenClosed = stored(one.db());
    }
    {
        testsupport::Fixture one;
        prepare(one.db());
        closeBill(one.db(), window);
        QVERIFY(!saveCharge(one.db(), in).ChargesSaved);
        closed = stored(one.db());
    }

    testsupport::atEveryStatement([&](int at, int& statements) {
        testsupport::Fixture f;
        prepare(f.db());
        auto first = f.openAnother();
        // Billing closes the bill and, before its commit, looks whether the charge is there already: a
        // charge not committed then must not be kept.
        bool chargedBefore = false;
        testsupport::OtherWorkstation billing([&f] { return f.openAnother(); }, [&](db::Connection& c) {
            db::Transaction tx(c);
            closeBill(c, window);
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
