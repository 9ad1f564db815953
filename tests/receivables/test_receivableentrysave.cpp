// The older late-charge save on the demo data: where each department's line goes (the section's request
// and bill, the doctor's fee, the cardiology unit's request and bill), the patient's kind in the cardiology
// records only, the three layouts of the section's request (ordinary, nurse request, cash basis), a grid
// that would leave a line unposted refused whole, and a failure at any statement leaving nothing, counters
// included.

#include "../charging/chargingsupport.h"
#include "platform/db/dberror.h"
#include "receivables/frmreceivableentryrules.h"
#include "receivables/receivableentrysave.h"
#include "support/statementfaults.h"

using chargingtest::countOf;
using chargingtest::rowsOf;
using receivableentry::EntryLine;
using receivableentry::EntrySaveInput;

Q_DECLARE_METATYPE(QList<EntryLine>)

namespace {

// The save's gate, for the user the session holds every right.
rights::Gate saving() {
    return rights::Gate(rights::Action::OlderLateChargeSave, QStringLiteral("1001"));
}

EntryLine line(const QString& dept, const QString& code, const QString& quantity, const QString& amount,
               const QString& nurseRequest = QString()) {
    return {dept, code, QStringLiteral("ITEM ") + code, quantity, amount, nurseRequest};
}

EntrySaveInput lateCharges(const QString& idNum, const QList<EntryLine>& lines) {
    EntrySaveInput in;
    in.txtIdNum = idNum;
    in.txtHospNum = QStringLiteral("100101");
    in.txtRoom = QStringLiteral("202 ");
    in.txtDoctorID = QStringLiteral("D103");
    in.txtDoctor = QStringLiteral("MENDOZA,ERNESTO CRUZ");
    in.lines = lines;
    in.EmployeeCode = QStringLiteral("1001");
    in.DeptRevenueID = QStringLiteral("PA");
    return in;
}

qint64 counter(db::Connection& c, const char* column) {
    return c.scalar(QStringLiteral("SELECT %1 FROM CLINICAL_AREA..tbPulmoCounter").arg(QLatin1String(column))).toLongLong();
}

// Every table the save writes, as row counts, and both counters.
QStringList snapshot(db::Connection& c) {
    QStringList out;
    for (const char* t : {"CLINICAL_AREA..tbPulmoMaster", "CLINICAL_AREA..tbPulmoLogBook", "BILLING..tbBillTransaction",
                          "CARDIO..tbHrtMaster", "BILLING..tbReceivableOtherInfo"})
        out << QString::number(countOf(c, QString::fromLatin1(t)));
    out << QString::number(counter(c, "ChargeSlip")) << QString::number(counter(c, "RequestNum"));
    return out;
}

} // namespace

class TestReceivableEntrySave : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_f;
    db::Connection& db() { return m_f->db(); }

private Q_SLOTS:
    void init() { m_f = chargingtest::demoSession(); }
    void cleanup() { m_f.reset(); }

    // One request number per line, each department's records, the patient's kind only in the cardiology
    // records (the section's own say 'O'); every bill carries the slip, the room and the doctor in their own
    // places.
    void postingByDepartment_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("kind");
        QTest::newRow("admission") << "240877"
                                   << "I";
        QTest::newRow("visit") << "310201B"
                               << "O";
    }
    void postingByDepartment() {
        QFETCH(QString, idNum);
        QFETCH(QString, kind);
        const qint64 slipBefore = counter(db(), "ChargeSlip");
        const qint64 requestBefore = counter(db(), "RequestNum");
        const QString slip = QStringLiteral("C%1PA").arg(slipBefore);
        const auto r = receivableentry::saveEntries(saving(),
            db(), lateCharges(idNum, {line("PA", "PA001", "2", "2900"), line("MD", "D101", "1", "500"),
                                      line("HK", "HK001", "1", "450"), line("HM", "HM01", "1", "300"),
                                      line("PA", "PA002", "1", "1950"), EntryLine{}}));
        QCOMPARE(r.NewChargeSlip, slip);
        QCOMPARE(r.RequestNumbers.size(), 5);
        QCOMPARE(counter(db(), "RequestNum"), requestBefore + 5);
        QCOMPARE(counter(db(), "ChargeSlip"), slipBefore + 1);
        const QString first = QString::number(requestBefore);
        const QString fifth = QString::number(requestBefore + 4);
        QCOMPARE(
            rowsOf(db(),
                   "SELECT RequestNum, ItemID, Amount, Quantity, PatientType, RefNum, NurseRequestNum, RequestFlag, "
                   "RevenueID, DoctorID, DoctorName FROM CLINICAL_AREA..tbPulmoMaster WHERE IDNum = ? AND RefNum = ? "
                   "ORDER BY RequestNum",
                   {idNum, slip}),
            (QList<QStringList>{
                {first, "PA001", "2900", "2", "O", slip, first, "0", "PA", "D103", "MENDOZA,ERNESTO CRUZ"},
                {fifth, "PA002", "1950", "1", "O", slip, fifth, "0", "PA", "D103", "MENDOZA,ERNESTO CRUZ"}}));
        QCOMPARE(
            rowsOf(db(),
                   "SELECT ItemID, Amount, RevenueID, PatientType, COALESCE(LineDepartment, ''), BillKind, RoomID, "
                   "COALESCE(DoctorID, ''), RefNum "
                   "FROM BILLING..tbBillTransaction WHERE RefNum = ? ORDER BY BillID",
                   {slip}),
            (QList<QStringList>{{"PA001", "2900", "PA", "O", "", "D", "202", "D103", slip},
                                {"D101", "500", "MD", "O", "PA", "P", "202", "", slip},
                                {"HK001", "450", "HK", kind, "HS", "D", "202", "D103", slip},
                                {"PA002", "1950", "PA", "O", "", "D", "202", "D103", slip}}));
        QCOMPARE(rowsOf(db(),
                        "SELECT ItemID, PatientType, RefNum, RequestFlag, RevenueID, Stat, COALESCE(DoctorName, ''), RequestStatus "
                        "FROM CARDIO..tbHrtMaster ORDER BY RequestNum"),
                 (QList<QStringList>{{"HK001", kind, slip, "0", "HK", "N", "", "X"},
                                     {"HM01", kind, slip, "0", "HM", "N", "", "X"}}));
        QCOMPARE(rowsOf(db(), "SELECT IdNum, OtherInfo FROM BILLING..tbReceivableOtherInfo"),
                 (QList<QStringList>{{idNum, "0"}}));
    }

    // A grid the save could not post whole is refused before anything is drawn or written, naming the line:
    // a department this window does not post, a line without a code above lines that would be left out, a
    // grid without lines, a cash-basis grid without its receipt.
    void refusedWhole_data() {
        QTest::addColumn<QList<EntryLine>>("lines");
        QTest::addColumn<bool>("cash");
        QTest::addColumn<QString>("message");
        const EntryLine exam = line("PA", "PA001", "1", "1450");
        QTest::newRow("a department it does not post")
            << QList<EntryLine>{exam, line("EQ", "EQ001", "1", "150")} << false
            << "Line 2: charges of department \"EQ\" cannot be posted from this window. Change the line's department "
               "or "
               "remove the line, then save.";
        QTest::newRow("a line without a code above another")
            << QList<EntryLine>{exam, line("PA", "", "", ""), line("PA", "PA002", "1", "1950")} << false
            << "Line 2 has no code. Enter its code, or empty the line, then save.";
        QTest::newRow("a department without a code")
            << QList<EntryLine>{exam, line("RN", "", "", "")} << false
            << "Line 2 has no code. Enter its code, or empty the line, then save.";
        QTest::newRow("no line") << QList<EntryLine>{EntryLine{}} << false << "There is no line to save.";
        QTest::newRow("cash basis without a receipt")
            << QList<EntryLine>{exam} << true
            << "This cash-basis request has no official receipt number, so its lines can be neither billed nor tied "
               "to a payment. Nothing was saved: open the request again from its paid assessment.";
    }
    void refusedWhole() {
        QFETCH(QList<EntryLine>, lines);
        QFETCH(bool, cash);
        QFETCH(QString, message);
        EntrySaveInput in = lateCharges(QStringLiteral("240877"), lines);
        in.CashBasis = cash;
        const QStringList before = snapshot(db());
        QString refused;
        try {
            receivableentry::saveEntries(saving(), db(), in);
        } catch (const db::DbError& e) {
            refused = QString::fromUtf8(e.what());
        }
        QCOMPARE(refused, message);
        QCOMPARE(snapshot(db()), before);
        QCOMPARE(db().transactionDepth(), 0);
    }

    // The section's request by the save's road: its reference, its nurse request and its bill line. A
    // doctor outside the list ("0") goes by name to the cardiology unit.
    void roads_data() {
        QTest::addColumn<bool>("cash");
        QTest::addColumn<bool>("nurse");
        QTest::addColumn<QString>("reference"); // "slip": the slip the save's records go under
        QTest::addColumn<QString>("nurseRequest");
        QTest::addColumn<int>("sectionBills");
        QTest::newRow("nurse request") << false << true << "slip"
                                       << "NR-77" << 1;
        QTest::newRow("cash basis") << true << false << "slip"
                                    << "" << 0;
        QTest::newRow("cash basis before nurse request") << true << true << "slip"
                                                         << "" << 0;
    }
    void roads() {
        QFETCH(bool, cash);
        QFETCH(bool, nurse);
        QFETCH(QString, reference);
        QFETCH(QString, nurseRequest);
        QFETCH(int, sectionBills);
        const qint64 slipBefore = counter(db(), "ChargeSlip");
        const qint64 requestBefore = counter(db(), "RequestNum");
        const qint64 lastBill = db().scalar(QStringLiteral("SELECT COALESCE(MAX(BillID), 0) FROM BILLING..tbBillTransaction")).toLongLong();
        EntrySaveInput in = lateCharges(QStringLiteral("240877"), {line("PA", "PA001", "1", "1450", "NR-77"),
                                                                   line("MD", "D101", "1", "500"),
                                                                   line("HK", "HK001", "1", "450")});
        in.CashBasis = cash;
        in.CashOrNum = QStringLiteral("OR-778830");
        in.NurseCommnunication = nurse;
        in.txtDoctorID = QStringLiteral(" 0 ");
        in.txtDoctor = QStringLiteral("DR. OUTSIDE");
        const auto r = receivableentry::saveEntries(saving(), db(), in);
        // A cash-basis save draws no number: its records, bills included, go under the receipt.
        const QString slip = cash ? QStringLiteral("OR-778830") : QStringLiteral("C%1PA").arg(slipBefore);
        QCOMPARE(r.NewChargeSlip, slip);
        QCOMPARE(counter(db(), "ChargeSlip"), cash ? slipBefore : slipBefore + 1);
        if (reference == u"slip")
            reference = slip;
        QCOMPARE(rowsOf(db(), "SELECT RefNum, COALESCE(NurseRequestNum, ''), DoctorID FROM CLINICAL_AREA..tbPulmoMaster "
                              "WHERE RequestNum >= ?", {requestBefore}),
                 (QList<QStringList>{{reference, nurseRequest, "0"}}));
        QCOMPARE(rowsOf(db(), "SELECT RevenueID, COALESCE(RefNum, '') FROM BILLING..tbBillTransaction "
                              "WHERE BillID > ? ORDER BY BillID", {lastBill}),
                 (sectionBills ? QList<QStringList>{{"PA", slip}, {"MD", slip}, {"HK", slip}}
                               : QList<QStringList>{{"MD", slip}, {"HK", slip}}));
        QCOMPARE(rowsOf(db(), "SELECT DoctorID, DoctorName, COALESCE(RefNum, '') FROM CARDIO..tbHrtMaster"),
                 (QList<QStringList>{{"0", "DR. OUTSIDE", slip}}));
    }

    // A failure at any statement of the save leaves nothing, both counters included.
    void failureLeavesNothing() {
        const EntrySaveInput in = lateCharges(QStringLiteral("240877"), {line("PA", "PA001", "1", "1450"),
                                                                         line("MD", "D101", "1", "500"),
                                                                         line("HK", "HK001", "1", "450")});
        testsupport::installFaults(
            db(), {QStringLiteral("CLINICAL_AREA..tbPulmoMaster"), QStringLiteral("CLINICAL_AREA..tbPulmoLogBook"),
                   QStringLiteral("BILLING..tbBillTransaction"), QStringLiteral("CARDIO..tbHrtMaster"),
                   QStringLiteral("BILLING..tbReceivableOtherInfo"), QStringLiteral("CLINICAL_AREA..tbPulmoCounter")});
        const QStringList before = snapshot(db());
        int failAt = 1;
        for (;; ++failAt) {
            QVERIFY(failAt < 100);
            testsupport::failAt(db(), failAt);
            try {
                receivableentry::saveEntries(saving(), db(), in);
                break;
            } catch (const db::DbError& e) {
                QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("injected failure")), e.what());
            }
            QCOMPARE(snapshot(db()), before);
            QCOMPARE(db().transactionDepth(), 0);
        }
        QVERIFY(failAt > 8);
    }

    // The requesting doctor's code is one the doctors' master holds or "0" (a name typed by hand); any
    // other code is refused inside the save with the message that names it, and nothing is written or
    // drawn. The section's, the fee's and the cardiology unit's lines alike.
    void requestingDoctorCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("saved");
        QTest::newRow("in the list") << "D103" << true;
        QTest::newRow("in the list, with blanks") << " D103 " << true;
        QTest::newRow("a name typed by hand") << "0" << true;
        QTest::newRow("not in the list") << "D999" << false;
        QTest::newRow("longer than any code") << QString(21, u'9') << false;
        QTest::newRow("with a blank") << "D1 03" << false;
    }
    void requestingDoctorCode() {
        QFETCH(QString, code);
        QFETCH(bool, saved);
        EntrySaveInput in = lateCharges(QStringLiteral("240877"), {line("PA", "PA001", "1", "1450"),
                                                                   line("MD", "D101", "1", "500"),
                                                                   line("HK", "HK001", "1", "450")});
        in.txtDoctorID = code;
        const QStringList before = snapshot(db());
        QString said;
        try {
            receivableentry::saveEntries(saving(), db(), in);
        } catch (const std::exception& e) {
            said = QString::fromUtf8(e.what());
        }
        QCOMPARE(db().transactionDepth(), 0);
        if (saved) {
            QVERIFY2(said.isEmpty(), qPrintable(said));
            QCOMPARE(rowsOf(db(), "SELECT DISTINCT DoctorID FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum >= ?",
                            {before.value(6)}),
                     QList<QStringList>{{code.trimmed()}});
            return;
        }
        QCOMPARE(said, chargingtest::unknownDoctorText(code.trimmed()));
        QCOMPARE(snapshot(db()), before);
    }

    // A quantity or amount that is no number stops the save at its line, having written nothing.
    void amountNotANumber() {
        const QStringList before = snapshot(db());
        const EntrySaveInput in = lateCharges(QStringLiteral("240877"), {line("PA", "PA001", "1", "1450"),
                                                                         line("PA", "PA002", "1", "abc")});
        QVERIFY_THROWS_EXCEPTION(db::DbError, receivableentry::saveEntries(saving(), db(), in));
        QCOMPARE(snapshot(db()), before);
    }

    // The rules the window and its save derive.
    void rules() {
        using namespace receivableentry;
        QCOMPARE(lineAmount(kStatBedside, "2", "100"), QStringLiteral("250.00"));
        QCOMPARE(lineAmount(kStation, "2", "100"), QStringLiteral("200.00"));
        QCOMPARE(lineAmount(QStringLiteral("stat/bedside"), "2", "100"), QStringLiteral("200.00"));
        QCOMPARE(lineAmount(kStation, "3", "  "), QStringLiteral(".00"));
        QCOMPARE(priceText(120, true), QStringLiteral("620.00"));
        QCOMPARE(priceText(0, true), QStringLiteral("500.00"));
        QCOMPARE(priceText(0, false), QStringLiteral(".00"));
        QVERIFY(picksDoctor("MD") && picksDoctor("md") && !picksDoctor("Md"));
        // Another cashier's system stores its receipts in lower case, with trailing blanks.
        for (const char* receipt : {"OR-1", "or-1", "or-778850 ", " OR-778850"})
            QVERIFY2(!warnsAlreadyCharged(QString::fromLatin1(receipt)), receipt);
        for (const char* other : {"", " ", "REVOKED", "CS-1"})
            QVERIFY2(warnsAlreadyCharged(QString::fromLatin1(other)), other);
        QCOMPARE(patientTypeCode("240877"), QStringLiteral("I"));
        QCOMPARE(patientTypeCode("310201B"), QStringLiteral("O"));
        QCOMPARE(otherDoctorName(" 0", "X"), QStringLiteral("X"));
        QCOMPARE(otherDoctorName("00", "X"), QString());
        QCOMPARE(doctorName("SANTIAGO", "RAMON", "LEGASPI"), QStringLiteral("SANTIAGO,RAMON LEGASPI"));
    }
};

QTEST_GUILESS_MAIN(TestReceivableEntrySave)
#include "test_receivableentrysave.moc"
